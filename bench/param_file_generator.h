/*
 * Builds the XML text of a parameter file in one pass through a C stdio stream. It writes the
 * sections in a fixed order: header, acts, fees, working days, monthly interest, localities,
 * streets, exchange rates and capacities. GeneratedCounts carries the sizes, and
 * WriteFullSizeParamFile uses a default-constructed one unless the caller passes another. DMY and
 * DaysIn are the date helpers shared by the calendar, interest and exchange-rate sections. No
 * value is random: every value is derived from the loop indices and the counts.
 */
#pragma once
// Writes a full-size parameter file: 400 act codes and 200 fees with ten
// yearly rate lines each, ten years of working-day calendar, 120 interest
// months, 3,000 localities in 24 provinces (the home locality among them),
// 50,000 streets, 2,600 exchange rates and 50 capacities.
//
// Street codes are 16-bit numbers: the first 32,767 streets take 1..32767
// and the rest the negative half of the range, so that every street is a row
// of its own.
#include <cstdio>
#include <ctime>
#include <string>

namespace kodavi::bench {

struct GeneratedCounts {
    // Rate line l of a code carries the year firstYear + l, and the calendar, interest and rate
    // sections run from firstYear to firstYear + years - 1 (2017 to 2026 with the defaults).
    int acts = 400, actLines = 10, fees = 200, feeLines = 10, firstYear = 2017, years = 10;
    // 24 provinces × 125 localities give the 3,000 localities; rateWeeks is weekly quotes per
    // currency, 520 being ten 52-week years.
    int provinces = 24, localitiesPerProvince = 125, streets = 50000, currencies = 5, rateWeeks = 520,
        capacities = 50;
};

// Day first: DMY(2017, 3, 5) gives "05/03/2017".
inline std::string DMY(int y, int m, int d) {
    char b[48];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", d, m, y);
    return b;
}

// Gregorian leap rule: DaysIn(2024, 2) is 29, DaysIn(2100, 2) is 28 and DaysIn(2000, 2) is 29; m
// must be 1..12 to index the table.
inline int DaysIn(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Returns false when the file cannot be written.
inline bool WriteFullSizeParamFile(const std::string& path, const GeneratedCounts& n = {}) {
    // Binary mode writes each "\n" as a single byte on every platform.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const int lastYear = n.firstYear + n.years - 1;
    std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ArchivoParametros>\n");
    // The header's date is 2 January of the last year written.
    std::fprintf(f, "  <Parametros><Fecha>02/01/%d</Fecha><Version>1.5</Version><Origen>DGF</Origen></Parametros>\n",
                 lastYear);

    // Writes codes × lines records under one section element; acts adds a ConTasa element and
    // changes the word in the description.
    auto rateSection = [&](const char* section, const char* record, int codes, int lines, bool acts) {
        std::fprintf(f, "  <%s>\n", section);
        for (int c = 1; c <= codes; ++c) {
            // With 400 codes, c = 1..395 gives the even codes 2..790 and c = 396..400 gives 910,
            // 920, 930, 940, 950; with 200 fees the even codes run 2..390, then the same five.
            int code = c <= codes - 5 ? c * 2 : 900 + (c - (codes - 5)) * 10;  // non-consecutive, ends with 9xx
            for (int l = 0; l < lines; ++l) {
                int year = n.firstYear + l;
                // Fields vary with c: tipocertif "N" on every third code, Compara from c % 5 (c =
                // 1 gives 'C'), a nonzero Valor on every fourth code, and Porcentaje, e.g. c = 3,
                // l = 2 gives 10000 + 1500 + 200 = 11700.
                std::fprintf(f,
                             "    <%s><Id>%d</Id><Detalle>%s NUMERO %d DE LA TABLA DE REFERENCIA</Detalle>"
                             "<tipocertif>%s</tipocertif>%s<Compara>%c</Compara><Fecha>01/01/%d</Fecha>"
                             "<Valor>%d</Valor><interes>%s</interes><Porcentaje>%d</Porcentaje></%s>\n",
                             record, code, acts ? "ACTO" : "TASA", code, (c % 3 == 0) ? "N" : "",
                             acts ? ((c % 2) ? "<ConTasa>S</ConTasa>" : "<ConTasa>N</ConTasa>") : "",
                             "NCVHI"[c % 5], year, (c % 4 == 0) ? 1000000 + l * 50000 : 0, (c % 2) ? "Si" : "No",
                             10000 + (c % 40) * 500 + l * 100, record);
            }
        }
        std::fprintf(f, "  </%s>\n", section);
    };
    rateSection("Actos", "Acto", n.acts, n.actLines, true);
    rateSection("Tasas", "Tasa", n.fees, n.feeLines, false);

    std::fprintf(f, "  <DiasLab>\n");
    // 01/01 of the first year is a day whose weekday we work out once.
    std::tm t{};
    t.tm_year = n.firstYear - 1900;
    t.tm_mon = 0;
    t.tm_mday = 1;
    t.tm_hour = 12;
    std::mktime(&t);
    int weekday = t.tm_wday;  // 0 = Sunday
    // The weekday is carried forward one day per record instead of calling mktime for each date.
    for (int y = n.firstYear; y <= lastYear; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= DaysIn(y, m); ++d) {
                bool weekend = weekday == 0 || weekday == 6;
                // Three fixed-date holidays each year; "F" wins over the weekend mark "N", and
                // working days get an empty mark.
                bool holiday = (m == 1 && d == 1) || (m == 5 && d == 1) || (m == 12 && d == 25);
                const char* mark = holiday ? "F" : weekend ? "N" : "";
                std::fprintf(f, "    <Dias><FECHA>%s</FECHA><CODCONV>0</CODCONV><MARCA>%s</MARCA></Dias>\n",
                             DMY(y, m, d).c_str(), mark);
                weekday = (weekday + 1) % 7;
            }
    std::fprintf(f, "  </DiasLab>\n  <tasaInt>\n");
    for (int y = n.firstYear; y <= lastYear; ++y)
        for (int m = 1; m <= 12; ++m)
            std::fprintf(f, "    <Int><Anio>%d</Anio><Mes>%d</Mes><DiasMes>%d</DiasMes><Tasa>%d</Tasa></Int>\n", y,
                         m, DaysIn(y, m), 100 + (y - n.firstYear) * 10 + m);
    std::fprintf(f, "  </tasaInt>\n  <codigoPostales>\n");
    for (int p = 1; p <= n.provinces; ++p)
        for (int l = 1; l <= n.localitiesPerProvince; ++l) {
            // Province 12, locality 68 is the home locality with postal code 3600; others get 4000
            // + (p - 1) × 125 + l, from 4001 up to 7000.
            bool home = p == 12 && l == 68;
            int postal = home ? 3600 : 4000 + (p - 1) * n.localitiesPerProvince + l;
            // Province 12 always gets letter 'V'; the others get 'A' + (p - 1) % 26, so province 1
            // is 'A' and province 22 is also 'V'.
            std::fprintf(f,
                         "    <CodPost><NombreProv>PROVINCIA %02d</NombreProv><CodProv>%c</CodProv><codloc>%d"
                         "</codloc><codSubloc>0</codSubloc><Nombreloc>LOCALIDAD %d-%d</Nombreloc></CodPost>\n",
                         p, home || p == 12 ? 'V' : static_cast<char>('A' + (p - 1) % 26), postal, p, l);
        }
    std::fprintf(f, "  </codigoPostales>\n  <calles>\n");
    for (int s = 1; s <= n.streets; ++s) {
        // Street 32768 gets -1 and street 50000 gets 32767 - 50000 = -17233.
        int code = s <= 32767 ? s : 32767 - s;
        std::fprintf(f, "    <Calle><CODCALLE>%d</CODCALLE><NOMBRE>CALLE NUMERO %d DEL PUERTO</NOMBRE></Calle>\n",
                     code, s);
    }
    std::fprintf(f, "  </calles>\n  <cotizaciones>\n");
    // Currency codes run 2..6 with five currencies.
    for (int c = 2; c < 2 + n.currencies; ++c)
        for (int w = 0; w < n.rateWeeks; ++w) {
            // Week w is day 1 + (w % 52) × 7 of year firstYear + w / 52; the loop turns that day
            // of the year into a month and day, e.g. w = 5 gives day 36, which is 5 February.
            int y = n.firstYear + w / 52, d = 1 + (w % 52) * 7, m = 1;
            while (d > DaysIn(y, m)) d -= DaysIn(y, m++);
            std::fprintf(f,
                         "    <Cotizacion><CodMone>%d</CodMone><FechaCotiz>%s</FechaCotiz><CotIngreso>%d"
                         "</CotIngreso></Cotizacion>\n",
                         c, DMY(y, m, d).c_str(), 1000000 + c * 1000 + w * 37);
        }
    std::fprintf(f, "  </cotizaciones>\n  <caracteresInvestidos>\n");
    for (int c = 1; c <= n.capacities; ++c)
        std::fprintf(f,
                     "    <caracterInvestido><CaractCod>%d</CaractCod><Caracter>CARACTER %d</Caracter>"
                     "<CodCont>%d</CodCont><Opcional>%s</Opcional></caracterInvestido>\n",
                     c, c, c % 2 ? c + 1 : c - 1, c % 3 ? "no" : "yes");
    std::fprintf(f, "  </caracteresInvestidos>\n</ArchivoParametros>\n");
    // fclose flushes the buffer, so a write that fails only at flush time still returns false.
    return std::fclose(f) == 0;
}

}  // namespace kodavi::bench
