/*
 * Paints a ReportDocument with Qt. It turns report alignment codes, fonts and paper sizes into Qt
 * terms, measures where the ink of every mark falls to find the extent of the drawing, and draws
 * pages on any paged device, with a PDF file writer built on top. ReportSheetPlacement turns the
 * measured extent into a placement, and RenderReportPage applies doc.placement to every item it
 * paints. All measuring and painting needs a QGuiApplication, which EnsureGuiApplication provides.
 */
#include "runtime/reports/report_render.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <list>
#include <optional>

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "runtime/reports/font_faces.h"

namespace kodavi {

namespace {

QColor ToQColor(const ReportColor& c) {
    // Out-of-range components are pinned before QColor sees them: 300 becomes 255 and -5 becomes
    // 0.
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return QColor(clamp(c.red), clamp(c.green), clamp(c.blue));
}

// Line breaks as the reports may write them ("\r\n", lone "\r") become
// plain new lines for the Qt text layout.
QString ToLayoutText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // "\r\n" is replaced first, so the pair becomes one new line and not two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Device resolution the texts are measured at: the PDF writer's.
constexpr int kMeasureDpi = 1200;

}  // namespace

// For example, 37 (32 + 4 + 1) gives AlignHCenter | TextSingleLine | AlignVCenter. A low-bits
// value of 3 falls back to left.
int ReportTextFlags(int align) {
    using namespace report_align;
    int flags = 0;
    switch (align & 3) {
        case kCenter: flags |= Qt::AlignHCenter; break;
        case kRight: flags |= Qt::AlignRight; break;
        default: flags |= Qt::AlignLeft; break;
    }
    if (align & kSingleLine) {
        flags |= Qt::TextSingleLine;
        if (align & kBottom)
            flags |= Qt::AlignBottom;
        else if (align & kVCenter)
            flags |= Qt::AlignVCenter;
        else
            flags |= Qt::AlignTop;
    } else {
        // Without kSingleLine, text is always top-aligned: kBottom and kVCenter are ignored.
        flags |= Qt::AlignTop;
        if (align & kWordBreak) flags |= Qt::TextWordWrap;
    }
    if (align & kExpandTabs) flags |= Qt::TextExpandTabs;
    if (align & kNoClip) flags |= Qt::TextDontClip;
    return flags;
}

bool EnsureGuiApplication() {
    InstallFaceSubstitutions();
    // An existing core-only application cannot paint, so false is returned rather than creating a
    // second application.
    if (QCoreApplication* app = QCoreApplication::instance())
        return qobject_cast<QGuiApplication*>(app) != nullptr;
    // A program without a Qt application (a tool, a test) gets an
    // off-screen one that lives until the process ends.
    static int argc = 3;
    // These are static because QGuiApplication keeps references to argc and argv for as long as it
    // lives.
    static char arg0[] = "kodavi";
    static char arg1[] = "-platform";
    static char arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app != nullptr;
}

QFont ReportQFont(const ReportFont& font) {
    const std::string family = ReportFontFamily(font.name);
    QFont f(QString::fromStdString(family));
    if (family == "Liberation Mono")
        f.setStyleHint(QFont::Monospace);
    else if (family == "Liberation Serif")
        f.setStyleHint(QFont::Serif);
    else
        f.setStyleHint(QFont::SansSerif);
    // A negative size is used by its magnitude, and 0 becomes kReportDefaultFontSize points.
    const int size = font.size == 0 ? kReportDefaultFontSize : std::abs(font.size);
    f.setPointSizeF(size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    // Without hinting, glyph advances do not snap to a device's pixel grid, so measures scale the
    // same on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QPageLayout ReportPageLayout(const ReportDocument& doc) {
    const double resX = doc.resolutionX > 0 ? doc.resolutionX : 96;
    const double resY = doc.resolutionY > 0 ? doc.resolutionY : 96;
    // The page size in inches; when it is unknown, A4 given in twips (1440 per inch) is used, 8.27
    // x 11.69 in.
    double w = doc.pageWidth / resX;
    double h = doc.pageHeight / resY;
    if (w <= 0 || h <= 0) {
        w = 11906.0 / 1440.0;  // A4
        h = 16838.0 / 1440.0;
    }
    const bool landscape = w > h;
    // QPageSize takes the portrait dimensions and the layout's orientation carries landscape;
    // fuzzy matching lets 8.27 x 11.69 in resolve to the standard A4 size.
    QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Inch, QString(),
                   QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

namespace {

bool SameFont(const ReportFont& a, const ReportFont& b) {
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.strikeOut == b.strikeOut && a.name == b.name;
}

// Measures texts on one device, keeping one metrics object per distinct
// font and the measures of every one-line text already met in it: a
// document has thousands of texts in a handful of fonts, and the same
// captions and figures come back on every page. Making a font's metrics,
// and shaping a text, cost far more than looking them up.
class TextMeasures {
public:
    struct Font {
        ReportFont font;
        QFontMetricsF metrics;
        double ascent, descent, height;
        struct Line {
            double advance = 0;
            std::optional<QRectF> ink;  // tight, about the start of the baseline
        };
        QHash<QString, Line> lines;

        Line& LineOf(const QString& text) {
            auto it = lines.find(text);
            // The advance is measured once per distinct text. The ink rectangle stays empty until
            // InkOf asks for it, since only texts placed by their advance use it.
            if (it == lines.end()) it = lines.insert(text, {metrics.horizontalAdvance(text), {}});
            return *it;
        }
        const QRectF& InkOf(Line& line, const QString& text) {
            if (!line.ink) line.ink = metrics.tightBoundingRect(text);
            return *line.ink;
        }
    };

    explicit TextMeasures(QPaintDevice* device) : device_(device) {}

    Font& Of(const ReportFont& font) {
        // Consecutive texts in the same font skip the linear search.
        if (last_ && SameFont(last_->font, font)) return *last_;
        auto it = std::find_if(fonts_.begin(), fonts_.end(),
                               [&](const Font& f) { return SameFont(f.font, font); });
        if (it == fonts_.end()) {
            QFontMetricsF fm(ReportQFont(font), device_);
            // Ascent, descent and height are read once here and reused for every text in this
            // font.
            fonts_.push_back({font, fm, fm.ascent(), fm.descent(), fm.height(), {}});
            it = std::prev(fonts_.end());
        }
        last_ = &*it;
        return *last_;
    }

private:
    QPaintDevice* device_;
    std::list<Font> fonts_;  // stable addresses for last_
    Font* last_ = nullptr;
};

}  // namespace

ReportExtent ReportMarksExtent(const ReportDocument& doc) {
    const double resX = doc.resolutionX > 0 ? doc.resolutionX : 96;
    const double resY = doc.resolutionY > 0 ? doc.resolutionY : 96;
    // Texts are measured on a writer that is never painted on.
    QBuffer sink;
    std::optional<QPdfWriter> writer;
    std::optional<TextMeasures> measures;
    // Without a GUI application no writer exists, and each text counts by its whole box.
    if (EnsureGuiApplication()) {
        writer.emplace(&sink);
        writer->setResolution(kMeasureDpi);
        measures.emplace(&*writer);
    }
    // Device pixels per report unit: at 96 units per inch, 1200 / 96 = 12.5.
    const double tx = kMeasureDpi / resX, ty = kMeasureDpi / resY;
    ReportExtent all;
    bool any = false;
    auto add = [&](QRectF r) {
        // Only a rectangle with neither width nor height is ignored; one that is flat in a single
        // direction still widens the extent.
        if (r.isEmpty() && r.width() <= 0 && r.height() <= 0) return;
        if (!any) {
            all = {r.left(), r.top(), r.right(), r.bottom()};
            any = true;
            return;
        }
        all.left = std::min(all.left, r.left());
        all.top = std::min(all.top, r.top());
        all.right = std::max(all.right, r.right());
        all.bottom = std::max(all.bottom, r.bottom());
    };
    auto boxOf = [](const ReportItem& item) {
        return QRectF(QPointF(item.left, item.top), QPointF(item.right, item.bottom)).normalized();
    };
    auto clipped = [](const ReportItem& item) {
        return item.kind == ReportItemKind::Text && !(item.align & report_align::kNoClip);
    };
    auto addText = [&](const ReportItem& item, const QRectF& box) {
        const QString text = ToLayoutText(item.text);
        // A blank text leaves no ink.
        if (text.trimmed().isEmpty()) return;
        if (!measures) {
            add(box);
            return;
        }
        TextMeasures::Font& font = measures->Of(item.font);
        const int flags = ReportTextFlags(item.align);
        const QRectF device(box.left() * tx, box.top() * ty, box.width() * tx, box.height() * ty);
        // One line when it has no break and either must stay on one line or
        // fits its box: placed by its advance and alignment.
        TextMeasures::Font::Line* line = nullptr;
        if (!text.contains(QLatin1Char('\n'))) {
            line = &font.LineOf(text);
            // A text that may wrap and is wider than its box is handed to the general layout
            // below.
            if (!(flags & Qt::TextSingleLine) && line->advance > device.width()) line = nullptr;
        }
        QRectF ink;
        if (line) {
            double x = device.left();
            if (flags & Qt::AlignRight) x = device.right() - line->advance;
            else if (flags & Qt::AlignHCenter) x = device.left() + (device.width() - line->advance) / 2;
            // Top placement puts the baseline one ascent below the box top, AlignBottom one
            // descent above its bottom, and AlignVCenter centres the line height in the box.
            double baseline = device.top() + font.ascent;
            if (flags & Qt::AlignBottom) baseline = device.bottom() - font.descent;
            else if (flags & Qt::AlignVCenter)
                baseline = device.top() + (device.height() - font.height) / 2 + font.ascent;
            // The tight rectangle is relative to the baseline origin, so it is moved to the
            // computed pen position.
            ink = font.InkOf(*line, text).translated(x, baseline);
        } else {
            // Multi-line or wrapping text is measured with the same flags the painter draws it
            // with.
            ink = font.metrics.boundingRect(device, flags, text);
        }
        // A clipped text can leave no ink outside its box.
        if (!(item.align & report_align::kNoClip)) ink = ink.intersected(device);
        // Device pixels are converted back to report units.
        add(QRectF(ink.left() / tx, ink.top() / ty, ink.width() / tx, ink.height() / ty));
    };

    // Lines, boxes and the texts that may run past their boxes first.
    for (const ReportPage& page : doc.pages)
        for (const ReportItem& item : page.items) {
            // Unclipped marks go first, so their extent can exempt clipped texts lying inside it
            // from measuring.
            if (clipped(item)) continue;
            const QRectF box = boxOf(item);
            if (item.kind == ReportItemKind::Text) {
                addText(item, box);
                continue;
            }
            // Square caps: a line reaches half its pen past its ends.
            const double half = std::max(item.pen, 1) / 2.0;
            add(box.adjusted(-half, -half, half, half));
        }
    // A clipped text leaves no ink outside its box: one whose box already
    // lies within the marks (by more than the rounding of its measure)
    // cannot widen them, and needs no measuring.
    constexpr double kRounding = 1e-6;
    for (const ReportPage& page : doc.pages)
        for (const ReportItem& item : page.items) {
            if (!clipped(item)) continue;
            const QRectF box = boxOf(item);
            // The box must lie strictly inside the extent on all four sides; touching or crossing
            // any side forces a measure.
            if (any && box.left() - kRounding > all.left && box.top() - kRounding > all.top &&
                box.right() + kRounding < all.right && box.bottom() + kRounding < all.bottom)
                continue;
            addText(item, box);
        }
    return all;
}

ReportPlacement ReportSheetPlacement(const ReportDocument& doc) {
    const double resX = doc.resolutionX > 0 ? doc.resolutionX : 96;
    const double resY = doc.resolutionY > 0 ? doc.resolutionY : 96;
    const QPageLayout layout = ReportPageLayout(doc);
    // Paper size in inches; multiplied by the resolution it becomes report units, for example A4
    // width 8.27 x 96 = 794.
    const QSizeF paper = layout.fullRect(QPageLayout::Inch).size();
    return PlaceWithinMargins(ReportMarksExtent(doc), paper.width() * resX,
                              paper.height() * resY, kReportSheetMarginMm / 25.4 * resX,
                              kReportSheetMarginMm / 25.4 * resY);
}

void RenderReportPage(QPainter& painter, const ReportDocument& doc, std::size_t page) {
    if (page >= doc.pages.size()) return;
    QPaintDevice* device = painter.device();
    // Report units to device units; on the 1200-dpi PDF writer at 96 units per inch this is 12.5.
    const double sx = device->logicalDpiX() / double(doc.resolutionX > 0 ? doc.resolutionX : 96);
    const double sy = device->logicalDpiY() / double(doc.resolutionY > 0 ? doc.resolutionY : 96);
    // One width for pens in both directions, averaging the two axes.
    const double penScale = (sx + sy) / 2;
    auto box = [&](const ReportItem& item) {
        return QRectF(QPointF(item.left * sx, item.top * sy),
                      QPointF(item.right * sx, item.bottom * sy))
            .normalized();
    };
    auto pen = [&](const ReportItem& item) {
        // A zero width still draws the thinnest line of the paper, one unit.
        QPen p(ToQColor(item.color), std::max(item.pen, 1) * penScale);
        p.setCapStyle(Qt::SquareCap);
        p.setJoinStyle(Qt::MiterJoin);
        return p;
    };

    painter.save();
    // Translating first and then scaling maps a report point x to sx * (scale * x + dx), matching
    // ReportPlacement.
    painter.translate(doc.placement.dx * sx, doc.placement.dy * sy);
    painter.scale(doc.placement.scale, doc.placement.scale);
    for (const ReportItem& item : doc.pages[page].items) {
        switch (item.kind) {
            case ReportItemKind::Line:
                painter.setPen(pen(item));
                painter.drawLine(QPointF(item.left * sx, item.top * sy),
                                 QPointF(item.right * sx, item.bottom * sy));
                break;
            case ReportItemKind::Rect: {
                const QRectF r = box(item);
                // The fill is painted before the border so the border stays on top.
                if (item.backMode != 0) painter.fillRect(r, ToQColor(item.backColor));
                painter.setPen(pen(item));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
                break;
            }
            case ReportItemKind::Text: {
                const QRectF r = box(item);
                const QString text = ToLayoutText(item.text);
                const int flags = ReportTextFlags(item.align);
                painter.setFont(ReportQFont(item.font));
                if (item.backMode == 2) {
                    // Only the laid-out text area is painted, clipped to the box unless kNoClip is
                    // set.
                    QRectF behind = painter.boundingRect(r, flags, text);
                    if (!(item.align & report_align::kNoClip)) behind = behind.intersected(r);
                    painter.fillRect(behind, ToQColor(item.backColor));
                }
                painter.setPen(ToQColor(item.color));
                painter.drawText(r, flags, text);
                break;
            }
        }
    }
    painter.restore();
}

bool PaintReport(const ReportDocument& doc, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        // The device starts on its first page, so newPage is called only between pages.
        if (i > 0) device.newPage();
        RenderReportPage(painter, doc, i);
    }
    return painter.end();
}

bool WriteReportPdf(const ReportDocument& doc, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    // An empty document produces no file at all.
    if (doc.pages.empty()) return fail("El documento no tiene páginas.");
    if (!EnsureGuiApplication())
        return fail("No se puede dibujar el documento en este programa.");
    // Written aside and moved into place at the end, so that a failure never
    // leaves a half-written file nor spoils an earlier one.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return fail("No se pudo crear el archivo " + path + ".");
    {
        QPdfWriter writer(&file);
        // The same resolution as kMeasureDpi, so the output matches the measures used for
        // placement.
        writer.setResolution(1200);
        writer.setTitle(QString::fromStdString(doc.name));
        writer.setCreator(QStringLiteral("Kodavi"));
        writer.setPageLayout(ReportPageLayout(doc));
        if (!PaintReport(doc, writer)) {
            // Cancelling discards the temporary output; any earlier file at path is left
            // untouched.
            file.cancelWriting();
            return fail("No se pudo escribir el archivo " + path + ".");
        }
    }
    if (!file.commit()) return fail("No se pudo escribir el archivo " + path + ".");
    return true;
}

}  // namespace kodavi
