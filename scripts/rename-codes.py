#!/usr/bin/env python3
"""One-off rewrite: classes, namespaces and files named by legacy codes get
descriptive names (scripts/rename-codes.map). Identifiers and include paths
change; string literals never do. The registered code stays in the
registration call, in a kCode constant of each registered screen class and on
line 1 of the header that defines it.

Run from the repository root on a clean tree: python3 scripts/rename-codes.py
"""
import os
import re
import subprocess
import sys

ROOT = os.getcwd()
MAP = os.path.join(ROOT, "scripts", "rename-codes.map")
CODE_DIRS = ["src", "tests", "bench", "fuzz"]
IDENT = re.compile(r"\b[A-Za-z_][A-Za-z0-9_]*\b")

# The one namespace of small services that lived in three headers now has a
# name per header; qualified uses go by the name they qualify.
STDFU_SPLIT = {"TempDatabase": "temp_database", "DeleteFile": "program_files",
               "FileExists": "program_files", "ImagePath": "program_files",
               "ReadIni": "program_files"}
STDFU_BY_FILE = {"src/runtime/database/tempdb": "temp_database",
                 "src/runtime/database/program_files": "program_files"}


def read_map():
    names, files, descs = {}, {}, {}
    for line in open(MAP, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        head, _, desc = line.partition(" | ")
        parts = head.split()
        if parts[0] in ("C", "N"):
            names[parts[1]] = parts[2]
        elif parts[0] == "F":
            files[parts[1]] = parts[2]
            if desc:
                descs[parts[2]] = desc.strip()
    return names, files, descs


def split_tokens(src):
    """Splits C++ text into ('code'|'comment'|'str'|'include', text) runs."""
    out, buf, i, n = [], [], 0, len(src)

    def flush():
        if buf:
            out.append(("code", "".join(buf)))
            buf.clear()

    while i < n:
        c = src[i]
        if c == "#" and (i == 0 or src[i - 1] == "\n"):
            m = re.match(r'#\s*include\s*"[^"\n]*"', src[i:])
            if m:
                flush()
                out.append(("include", m.group(0)))
                i += m.end()
                continue
        if src.startswith("//", i):
            j = src.find("\n", i)
            j = n if j < 0 else j
            flush()
            out.append(("comment", src[i:j]))
            i = j
            continue
        if src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            flush()
            out.append(("comment", src[i:j]))
            i = j
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', src[i:i + 40])
        if m and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == "_")):
            end = src.find(")" + m.group(1) + '"', i + m.end())
            end = n if end < 0 else end + len(m.group(1)) + 2
            flush()
            out.append(("str", src[i:end]))
            i = end
            continue
        if c == "'" and i > 0 and src[i - 1].isalnum() and i + 1 < n and src[i + 1].isalnum() \
                and re.match(r"[0-9A-Fa-fxXbB]", src[i - 1]) and _in_number(src, i):
            buf.append(c)  # digit separator
            i += 1
            continue
        if c in "\"'":
            j = i + 1
            while j < n and src[j] != c:
                j += 2 if src[j] == "\\" else 1
            flush()
            out.append(("str", src[i:j + 1]))
            i = j + 1
            continue
        buf.append(c)
        i += 1
    flush()
    return out


def _in_number(src, i):
    j = i - 1
    while j >= 0 and (src[j].isalnum() or src[j] in "'."):
        j -= 1
    return src[j + 1].isdigit()


def stem_of(path):
    return os.path.splitext(path)[0]


# Members whose names the new class names would shadow or repeat.
PRE_STEPS = [
    (["src/agents/winsusuario.h", "src/agents/winsusuario.cpp",
      "src/registries/wpersonains.h", "src/registries/wpersonains.cpp"],
     [(r"\bProvincePrompt\(\)", "ChooseProvince()"), (r"\bLocalityPrompt\(\)", "ChooseLocality()"),
      (r"\bStreetPrompt\(\)", "ChooseStreet()")]),
    # Entries whose code box was kCode: the name now belongs to the screen code.
    (["src/taxtables/tregimenessellos.h", "src/taxtables/tcaracterinvestido.h",
      "src/registries/tpais.h", "src/registries/testcivil.h"],
     [(r'static constexpr const char\* kCode = "(edt[^"]*)"',
       r'static constexpr const char* kCodeBox = "\1"')]),
    (["src/taxtables/tregimenessellos.cpp", "src/taxtables/tcaracterinvestido.cpp",
      "src/registries/tpais.cpp", "src/registries/testcivil.cpp"],
     [(r"\bkCode\b", "kCodeBox")]),
    (["tests/registries/code_tables_test.cpp", "tests/taxtables/qt/taxtables_views_test.cpp"],
     [(r"\b(TREGIMENESSELLOS|TCARACTERINVESTIDO|TPAIS|TESTCIVIL)::kCode\b", r"\1::kCodeBox")]),
    (["tests/taxtables/capacities_test.cpp"], [(r"\bC::kCode\b", "C::kCodeBox")]),
    (["tests/taxtables/regimes_test.cpp"], [(r"\bR::kCode\b", "R::kCodeBox")]),
]


def main():
    for paths, subs in PRE_STEPS:
        for path in paths:
            text = open(path, encoding="utf-8").read()
            for pattern, repl in subs:
                text = re.sub(pattern, repl, text)
            open(path, "w", encoding="utf-8").write(text)
    names, files, descs = read_map()
    tracked = subprocess.run(["git", "ls-files"], capture_output=True, text=True,
                             check=True).stdout.split()

    # Which header defines each coded name, before anything moves.
    defined_in = {}
    decl = re.compile(r"(?:\bclass|\bstruct|\bnamespace)\s+(?:kodavi::)?([A-Za-z0-9_]+)\s*(?:final\s*)?[:{]")
    for path in tracked:
        if path.startswith("src/") and path.endswith(".h"):
            text = open(path, encoding="utf-8").read()
            for kind, run in split_tokens(text):
                if kind == "code":
                    for m in decl.finditer(run):
                        if m.group(1) in names:
                            defined_in.setdefault(path, [])
                            if m.group(1) not in defined_in[path]:
                                defined_in[path].append(m.group(1))

    # Registered screens: code -> old class.
    registered = {}
    for path in tracked:
        if path.startswith("src/") and path.endswith(".cpp"):
            for m in re.finditer(r'RegisterScreenCall\("([^"]+)",\s*&([A-Za-z0-9_]+)::VNObjDsp\)',
                                 open(path, encoding="utf-8").read()):
                registered[m.group(1)] = m.group(2)

    # Move the files.
    moves = {}
    for old_stem, new_stem in files.items():
        for ext in (".h", ".cpp"):
            old, new = old_stem + ext, new_stem + ext
            if old == new or not os.path.exists(old):
                continue
            if os.path.exists(new):
                sys.exit(f"{new} exists already")
            subprocess.run(["git", "mv", old, new], check=True)
            moves[old] = new
    inc_moves = {old[len("src/"):]: new[len("src/"):] for old, new in moves.items()
                 if old.startswith("src/")}
    inc_moves.update({old[len("tests/"):]: new[len("tests/"):] for old, new in moves.items()
                      if old.startswith("tests/")})

    def rename_ident(word, stem):
        if word == "vn_stdfu_mod":
            return STDFU_BY_FILE.get(stem, "field_text")
        return names.get(word, word)

    def rewrite_code(run, stem):
        run = re.sub(r"\bvn_stdfu_mod::([A-Za-z0-9_]+)",
                     lambda m: STDFU_SPLIT.get(m.group(1), "field_text") + "::" + m.group(1), run)
        return IDENT.sub(lambda m: rename_ident(m.group(0), stem), run)

    def rewrite_include(run):
        m = re.match(r'(#\s*include\s*")([^"]*)(")', run)
        target = m.group(2)
        return m.group(1) + inc_moves.get(target, target) + m.group(3)

    tracked = subprocess.run(["git", "ls-files"], capture_output=True, text=True,
                             check=True).stdout.split()
    for path in tracked:
        if not path.endswith((".cpp", ".h")) or path.split("/")[0] not in CODE_DIRS:
            continue
        text = open(path, encoding="utf-8").read()
        stem = stem_of(path)
        out = []
        for kind, run in split_tokens(text):
            if kind == "code":
                out.append(rewrite_code(run, stem))
            elif kind == "comment":
                out.append(IDENT.sub(lambda m: rename_ident(m.group(0), stem), run))
            elif kind == "include":
                out.append(rewrite_include(run))
            else:
                out.append(run)
        new_text = "".join(out)
        if new_text != text:
            open(path, "w", encoding="utf-8").write(new_text)

    # Line 1 of each header that held coded names: the codes and what it is.
    for old_path, codes in defined_in.items():
        new_path = moves.get(old_path, old_path)
        desc = descs.get(stem_of(new_path))
        if not desc:
            sys.exit(f"no description for {new_path} ({', '.join(codes)})")
        text = open(new_path, encoding="utf-8").read()
        if not text.startswith("#pragma once"):
            sys.exit(f"{new_path} does not open with #pragma once")
        open(new_path, "w", encoding="utf-8").write(f"// {', '.join(codes)} — {desc}\n" + text)

    # The code constant of each registered screen class.
    by_class = {names.get(old, old): code for code, old in registered.items()}
    table = []
    for path in sorted(p for p in set(moves.values()) | set(tracked)
                       if p.startswith("src/") and p.endswith(".h") and os.path.exists(p)):
        text = open(path, encoding="utf-8").read()
        changed = False
        for cls, code in by_class.items():
            m = re.search(r"^class\s+" + cls + r"\b[^;{]*\{\s*\npublic:\n", text, re.M)
            if not m:
                continue
            insert = f'    static constexpr const char* kCode = "{code}";\n'
            text = text[:m.end()] + insert + text[m.end():]
            changed = True
            table.append((code, cls, path))
        if changed:
            open(path, "w", encoding="utf-8").write(text)
    missing = set(by_class) - {c for _, c, _ in table}
    if missing:
        sys.exit(f"no class declaration found for {sorted(missing)}")

    with open("docs/screen-codes.md", "w", encoding="utf-8") as f:
        f.write("# Screen codes\n\n")
        f.write("Every screen is registered under its code, the name by which menus, other\n"
                "screens and messages open it; its class carries the same code as `kCode`.\n"
                "A test keeps this table equal to the registered names.\n\n")
        f.write("| code | class | file |\n|---|---|---|\n")
        for code, cls, path in sorted(table, key=lambda t: t[0].upper()):
            f.write(f"| `{code}` | `{cls}` | `{path}` |\n")

    print("moved", len(moves), "files;", len(table), "screens in docs/screen-codes.md")
    for old, new in sorted(moves.items()):
        print(f"  {old} -> {new}")


if __name__ == "__main__":
    main()
