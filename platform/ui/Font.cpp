#include "platform/ui/Font.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace pf {

namespace {
const QStringList& sansFamilies() {
    static const QStringList f{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")};
    return f;
}
const QStringList& monoFamilies() {
    static const QStringList f{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono CJK SC")};
    return f;
}
}  // namespace

Font::Font() : name_(QStringLiteral(".SystemFont")) {}

Font Font::systemFont(double size) {
    Font f;
    f.size_ = size;
    return f;
}

Font Font::boldSystemFont(double size) {
    Font f;
    f.name_ = QStringLiteral(".SystemFont-Bold");
    f.size_ = size;
    f.bold_ = true;
    return f;
}

Font Font::italicSystemFont(double size) {
    Font f;
    f.name_ = QStringLiteral(".SystemFont-Italic");
    f.size_ = size;
    f.italic_ = true;
    return f;
}

Font Font::named(const QString& name, double size) {
    if (name.isEmpty()) return systemFont(size);
    Font f;
    f.name_ = name;
    f.size_ = size;
    f.bold_ = name.contains(QStringLiteral("Bold"), Qt::CaseInsensitive) ||
              name.contains(QStringLiteral("Heavy"), Qt::CaseInsensitive);
    f.italic_ = name.contains(QStringLiteral("Italic"), Qt::CaseInsensitive) ||
                name.contains(QStringLiteral("Oblique"), Qt::CaseInsensitive);
    f.mono_ = name.contains(QStringLiteral("Courier"), Qt::CaseInsensitive) ||
              name.contains(QStringLiteral("Mono"), Qt::CaseInsensitive);
    return f;
}

QString Font::familyName() const {
    if (name_.startsWith('.')) return QStringLiteral(".System");
    const int dash = name_.indexOf('-');
    return dash < 0 ? name_ : name_.left(dash);
}

Font Font::withSize(double size) const {
    Font f = *this;
    f.size_ = size;
    return f;
}

QPaintDevice* Font::metricsDevice() {
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        img.setDotsPerMeterX(2835);  // 72 dpi
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return &device;
}

QFont Font::qfont() const {
    QFont f;
    f.setFamilies(mono_ ? monoFamilies() : sansFamilies());
    f.setPointSizeF(size_ > 0 ? size_ : 1);
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double Font::lineHeight() const {
    QFontMetricsF m(qfont(), metricsDevice());
    return m.height();
}

double Font::ascender() const { return QFontMetricsF(qfont(), metricsDevice()).ascent(); }

double Font::descender() const { return -QFontMetricsF(qfont(), metricsDevice()).descent(); }

Size Font::sizeOfText(const QString& text) const {
    if (text.isEmpty()) return {0, 0};
    QFontMetricsF m(qfont(), metricsDevice());
    const QStringList lines = text.split('\n');
    double w = 0;
    for (const QString& l : lines) w = std::max(w, m.horizontalAdvance(l));
    return {w, m.height() * lines.size()};
}

std::vector<Font::Line> Font::layoutLines(const QString& text, double width, LineBreakMode mode, int maxLines,
                                          bool* truncated) const {
    std::vector<Line> out;
    if (truncated) *truncated = false;
    const QFont font = qfont();
    QFontMetricsF m(font, metricsDevice());
    // Several lines wrap at words (or anywhere); truncation applies to the last line only.
    const bool wrap = width > 0 && maxLines != 1;
    const double limit = width > 0 ? width : std::numeric_limits<double>::max() / 4;
    const QStringList paragraphs = text.split('\n');
    for (int p = 0; p < paragraphs.size(); ++p) {
        const QString& para = paragraphs[p];
        if (!wrap || maxLines == 1) {
            out.push_back({para, m.horizontalAdvance(para)});
        } else {
            QTextLayout layout(para, font, metricsDevice());
            QTextOption option;
            option.setWrapMode(mode == LineBreakMode::CharWrap ? QTextOption::WrapAnywhere
                                                                : QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            bool any = false;
            for (;;) {
                QTextLine line = layout.createLine();
                if (!line.isValid()) break;
                line.setLineWidth(limit);
                any = true;
                QString segment = para.mid(line.textStart(), line.textLength());
                while (segment.endsWith(' ')) segment.chop(1);
                out.push_back({segment, std::min(line.naturalTextWidth(), limit)});
            }
            layout.endLayout();
            if (!any) out.push_back({QString(), 0});
        }
        if (maxLines > 0 && static_cast<int>(out.size()) >= maxLines) {
            const bool more = static_cast<int>(out.size()) > maxLines || p + 1 < paragraphs.size();
            if (more && truncated) *truncated = true;
            out.resize(maxLines);
            break;
        }
    }
    return out;
}

Size Font::boundingSize(const QString& text, Size constraint, LineBreakMode mode, int maxLines) const {
    if (text.isEmpty()) return {0, 0};
    auto lines = layoutLines(text, constraint.width, mode, maxLines, nullptr);
    double w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    if (constraint.width > 0) w = std::min(w, constraint.width);
    double h = lineHeight() * static_cast<double>(lines.size());
    if (constraint.height > 0 && h > constraint.height) {
        const double lh = lineHeight();
        const double fitting = std::max(1.0, std::floor(constraint.height / lh));
        h = fitting * lh;
    }
    return {w, h};
}

void Font::drawText(QPainter& painter, const QString& text, const Rect& rect, TextAlignment alignment,
                    LineBreakMode mode, int maxLines, const Color& color) const {
    if (text.isEmpty() || color.isClear()) return;
    const double lh = lineHeight();
    int limit = maxLines;
    if (rect.height > 0) {
        const int fitting = std::max(1, static_cast<int>(std::floor(rect.height / lh + 0.01)));
        if (limit <= 0 || fitting < limit) limit = fitting;
    }
    bool truncated = false;
    auto lines = layoutLines(text, rect.width, mode, limit, &truncated);
    const QFont font = qfont();
    QFontMetricsF m(font, painter.device());
    painter.save();
    painter.setFont(font);
    painter.setPen(color.toQColor());
    double y = rect.y;
    for (size_t i = 0; i < lines.size(); ++i) {
        QString s = lines[i].text;
        double w = m.horizontalAdvance(s);
        const bool last = i + 1 == lines.size();
        if (rect.width > 0 && (w > rect.width + 0.5 || (last && truncated))) {
            Qt::TextElideMode elide = Qt::ElideRight;
            if (mode == LineBreakMode::TruncatingHead) elide = Qt::ElideLeft;
            if (mode == LineBreakMode::TruncatingMiddle) elide = Qt::ElideMiddle;
            if (mode == LineBreakMode::Clip) elide = Qt::ElideNone;
            if (elide != Qt::ElideNone) {
                if (last && truncated && w <= rect.width) s += QStringLiteral("…");
                s = m.elidedText(s, elide, rect.width);
            }
            w = std::min(m.horizontalAdvance(s), rect.width);
        }
        double x = rect.x;
        if (alignment == TextAlignment::Center) x = rect.x + (rect.width - w) / 2;
        if (alignment == TextAlignment::Right) x = rect.x + rect.width - w;
        painter.drawText(QPointF(x, y + m.ascent()), s);
        y += lh;
    }
    painter.restore();
}

}  // namespace pf
