#include "tests/screens/ScreenChecks.h"

#include "tests/support/ScriptedDialogs.h"

#include "platform/data/ColumnLengths.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FieldLength.h"
#include "platform/ui/FormKit.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScreen>
#include <QScrollArea>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace ScreenChecks {

namespace {

QString sizeText(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2 at (%3,%4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Window decorations that sit on top of the content by design.
bool isFurniture(const QWidget *w)
{
    return qobject_cast<const QSizeGrip *>(w) || qobject_cast<const QRubberBand *>(w)
        || qobject_cast<const QFocusFrame *>(w);
}

// A widget the harness takes whole: what it holds are its own parts (a grid's editors and
// scroll bars, a combo's edit box), not further controls. Containers are looked into instead.
bool isControl(const QWidget *w)
{
    if (qobject_cast<const QScrollArea *>(w))
        return false;
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTabBar *>(w)
        || qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QCalendarWidget *>(w)
        || qobject_cast<const QToolBar *>(w) || qobject_cast<const QMenuBar *>(w)
        || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QProgressBar *>(w);
}

// The visible widgets of a form that are not windows of their own: fn(widget, scrolled) for each,
// where scrolled says it lies in a scroll area's moving content. Controls are not looked into.
void visit(QWidget &parent, bool scrolled, const std::function<void(QWidget *, bool)> &fn)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(&parent);
    for (QObject *child : parent.children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow() || w->isHidden() || isFurniture(w))
            continue;
        const bool inside = scrolled || (area && area->viewport() == w);
        fn(w, inside);
        if (!isControl(w))
            visit(*w, inside, fn);
    }
}

QRect rectIn(QWidget &form, const QWidget *w)
{
    return QRect(w->mapTo(&form, QPoint(0, 0)), w->size());
}

// What of the widget shows: its rectangle cut by every container up to the form.
QRect visibleRect(QWidget &form, const QWidget *w)
{
    QRect r = rectIn(form, w);
    for (const QWidget *a = w->parentWidget(); a && a != &form; a = a->parentWidget())
        r &= rectIn(form, a);
    return r & form.rect();
}

QString plainText(const QLabel *label)
{
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
}

QString need(const QString &what, const QSize &needed, const QSize &has)
{
    return QStringLiteral("%1 needs %2, has %3").arg(what, sizeText(needed), sizeText(has));
}

bool fits(const QSize &needed, const QSize &has)
{
    return needed.width() <= has.width() && needed.height() <= has.height();
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('"');
}

QString labelFault(QLabel *l)
{
    const QString text = plainText(l);
    if (text.trimmed().isEmpty())
        return {};
    if (!l->wordWrap()) {
        // Unwrapped, the label's own minimum is its text with frame, margin and indent.
        const QSize needed = l->minimumSizeHint();
        return fits(needed, l->size()) ? QString() : need(QStringLiteral("text ") + quoted(text), needed, l->size());
    }
    // Wrapped, the lines it breaks into at its width must fit its height, and no word may be
    // wider than a line.
    const int height = l->heightForWidth(l->width());
    if (height > l->height())
        return QStringLiteral("wrapped text %1 needs %2 px of height at its width of %3 px, has %4")
            .arg(quoted(text)).arg(height).arg(l->width()).arg(l->height());
    const QFontMetrics fm(l->font());
    const int room = l->contentsRect().width() - 2 * l->margin();
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (fm.horizontalAdvance(word) > room)
            return QStringLiteral("word %1 needs %2 px, its wrapped label has %3")
                .arg(quoted(word)).arg(fm.horizontalAdvance(word)).arg(room);
    }
    return {};
}

// A push button's caption (and its icon beside it) with the style's margin and frame around it.
// The style's minimum width for text buttons is not counted: a narrow button whose caption fits is sound.
QString pushButtonFault(QPushButton *b)
{
    if (b->text().trimmed().isEmpty())
        return {};
    const QFontMetrics fm(b->font());
    QSize content = fm.size(Qt::TextShowMnemonic, b->text());
    if (!b->icon().isNull()) {
        content.rwidth() += b->iconSize().width() + 4;
        content.setHeight(std::max(content.height(), b->iconSize().height()));
    }
    QStyleOptionButton opt;
    opt.initFrom(b);
    QStyle *style = b->style();
    if (b->menu())
        content.rwidth() += style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b);
    int around = style->pixelMetric(QStyle::PM_ButtonMargin, &opt, b)
        + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
    if (b->isDefault() || b->autoDefault())
        around += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &opt, b);
    const QSize needed = content + QSize(around, around);
    return fits(needed, b->size()) ? QString() : need(QStringLiteral("caption ") + quoted(b->text()), needed, b->size());
}

QString buttonFault(QAbstractButton *b)
{
    if (auto *push = qobject_cast<QPushButton *>(b))
        return pushButtonFault(push);
    if (b->text().trimmed().isEmpty())
        return {};
    if (auto *tool = qobject_cast<QToolButton *>(b); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return {};
    // Check boxes, radio buttons and tool buttons: their own size hint is indicator or icon, spacing and caption.
    const QSize needed = b->sizeHint();
    return fits(needed, b->size()) ? QString() : need(QStringLiteral("caption ") + quoted(b->text()), needed, b->size());
}

// The title where the style puts it must lie inside the box.
QString groupBoxFault(QGroupBox *g)
{
    if (g->title().trimmed().isEmpty())
        return {};
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    opt.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    QRect title = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    if (g->isCheckable())
        title |= g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, g);
    const int textWidth = QFontMetrics(g->font()).size(Qt::TextShowMnemonic, g->title()).width();
    if (g->rect().contains(title) && title.width() >= textWidth)
        return {};
    return QStringLiteral("title %1 is drawn %2 (text %3 px wide) in a box of %4")
        .arg(quoted(g->title()), rectText(title)).arg(textWidth).arg(sizeText(g->size()));
}

QString tabBarFault(QTabBar *bar)
{
    const bool horizontal = bar->shape() == QTabBar::RoundedNorth || bar->shape() == QTabBar::RoundedSouth
        || bar->shape() == QTabBar::TriangularNorth || bar->shape() == QTabBar::TriangularSouth;
    const QFontMetrics fm(bar->font());
    QStyleOptionTab opt;
    opt.initFrom(bar);
    QStringList faults;
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect r = bar->tabRect(i);
        const QString text = bar->tabText(i);
        if (!bar->rect().contains(r)) {
            faults << QStringLiteral("tab %1 lies at %2, outside its tab bar of %3")
                          .arg(quoted(text), rectText(r), sizeText(bar->size()));
            continue;
        }
        int needed = fm.size(Qt::TextShowMnemonic, text).width()
            + bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, bar);
        if (!bar->tabIcon(i).isNull())
            needed += bar->iconSize().width() + 4;
        const int has = horizontal ? r.width() : r.height();
        if (has < needed)
            faults << QStringLiteral("tab %1 needs %2 px, has %3").arg(quoted(text)).arg(needed).arg(has);
    }
    return faults.join(QStringLiteral("; "));
}

QString headerFault(QAbstractItemView *view, QHeaderView *header)
{
    if (!header || header->isHidden() || !view->model())
        return {};
    QStringList faults;
    QStyleOptionHeader opt;
    opt.initFrom(header);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, header);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionSize(i) <= 0)
            continue;
        const QString text = view->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty())
            continue;
        QFont font = header->font();
        const QVariant own = view->model()->headerData(i, Qt::Horizontal, Qt::FontRole);
        if (own.canConvert<QFont>())
            font = own.value<QFont>();
        QSize needed = QFontMetrics(font).size(0, text) + QSize(2 * margin, 2 * margin);
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == i)
            needed.rwidth() += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, &opt, header) + margin;
        const QSize has(header->sectionSize(i), header->height());
        if (!fits(needed, has))
            faults << need(QStringLiteral("column caption ") + quoted(text), needed, has);
    }
    return faults.join(QStringLiteral("; "));
}

// A read-only box shows a caption, not something typed: its whole text must show. Every box must
// be tall enough for its font.
QString lineEditFault(QLineEdit *e)
{
    const QSize minimum = e->minimumSizeHint();
    if (e->height() < minimum.height())
        return QStringLiteral("box is %1 px high, its text needs %2").arg(e->height()).arg(minimum.height());
    const QString shown = e->text().isEmpty() ? e->placeholderText() : (e->isReadOnly() ? e->displayText() : QString());
    if (shown.isEmpty())
        return {};
    QStyleOptionFrame opt;
    opt.initFrom(e);
    const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins text = e->textMargins();
    const QMargins contents = e->contentsMargins();
    // 2 px either side: the box's own horizontal margin.
    const int needed = QFontMetrics(e->font()).horizontalAdvance(shown) + 2 * frame + 4 + text.left() + text.right()
        + contents.left() + contents.right();
    if (needed <= e->width())
        return {};
    return QStringLiteral("text %1 needs %2 px, has %3").arg(quoted(shown)).arg(needed).arg(e->width());
}

QString comboFault(QComboBox *c)
{
    const QString text = c->currentText();
    const QFontMetrics fm(c->font());
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    opt.currentText = text;
    opt.subControls = QStyle::SC_All;
    QSize content(c->isEditable() ? 0 : fm.horizontalAdvance(text), fm.height());
    if (!c->itemIcon(c->currentIndex()).isNull()) {
        content.rwidth() += c->iconSize().width() + 4;
        content.setHeight(std::max(content.height(), c->iconSize().height()));
    }
    QSize needed = c->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, content, c);
    if (c->isEditable())
        needed.setWidth(0);
    return fits(needed, c->size()) ? QString() : need(QStringLiteral("shown text ") + quoted(text), needed, c->size());
}

QString spinBoxFault(QAbstractSpinBox *s)
{
    QLineEdit *edit = s->findChild<QLineEdit *>();
    const QString text = edit ? edit->displayText() : s->text();
    QStyleOptionSpinBox opt;
    opt.initFrom(s);
    opt.buttonSymbols = s->buttonSymbols();
    opt.frame = s->hasFrame();
    opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    if (s->buttonSymbols() != QAbstractSpinBox::NoButtons)
        opt.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QFontMetrics fm(s->font());
    // 2 px for the cursor, as the box itself counts.
    const QSize content(fm.horizontalAdvance(text) + 2, edit ? edit->minimumSizeHint().height() : fm.height());
    const QSize needed = s->style()->sizeFromContents(QStyle::CT_SpinBox, &opt, content, s);
    return fits(needed, s->size()) ? QString() : need(QStringLiteral("shown value ") + quoted(text), needed, s->size());
}

QString textFault(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return labelFault(label);
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return buttonFault(button);
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return groupBoxFault(group);
    if (auto *bar = qobject_cast<QTabBar *>(w))
        return tabBarFault(bar);
    if (auto *table = qobject_cast<QTableView *>(w))
        return headerFault(table, table->horizontalHeader());
    if (auto *tree = qobject_cast<QTreeView *>(w))
        return headerFault(tree, tree->header());
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return lineEditFault(edit);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return comboFault(combo);
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        return spinBoxFault(spin);
    return {};
}

}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    const QString cls = QString::fromLatin1(widget->metaObject()->className());
    return widget->objectName().isEmpty() ? cls : QStringLiteral("%1 (%2)").arg(widget->objectName(), cls);
}

QStringList clippedText(QWidget &form)
{
    QStringList faults;
    visit(form, false, [&](QWidget *w, bool scrolled) {
        if (w->width() <= 0 || w->height() <= 0) {
            if (isControl(w))
                faults << QStringLiteral("%1 has no room at all: %2").arg(describe(w), sizeText(w->size()));
            return;
        }
        const QString fault = textFault(w);
        if (!fault.isEmpty())
            faults << describe(w) + QStringLiteral(": ") + fault;
        if (isControl(w) && !scrolled) {
            const QRect shown = visibleRect(form, w);
            if (shown.size() != w->size())
                faults << QStringLiteral("%1 is cut off by its container: shows %2 of %3")
                              .arg(describe(w), sizeText(shown.size()), sizeText(w->size()));
        }
    });
    return faults;
}

QStringList overlappingControls(QWidget &form)
{
    struct Placed
    {
        QWidget *widget;
        QRect shown;
    };
    QList<Placed> controls;
    visit(form, false, [&](QWidget *w, bool) {
        if (!isControl(w))
            return;
        const QRect shown = visibleRect(form, w);
        if (!shown.isEmpty())
            controls.append({w, shown});
    });
    QStringList faults;
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            const QRect common = controls.at(i).shown & controls.at(j).shown;
            if (common.isEmpty())
                continue;
            faults << QStringLiteral("%1 %2 and %3 %4 overlap by %5")
                          .arg(describe(controls.at(i).widget), rectText(controls.at(i).shown),
                               describe(controls.at(j).widget), rectText(controls.at(j).shown), sizeText(common.size()));
        }
    }
    return faults;
}

QSize desktopSize(const QWidget &window)
{
    // The offscreen platform's screen is a stand-in of 800x600; a small office screen is the measure.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return QSize(1280, 800);
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry().size();
}

QStringList unlimitedTextBoxes(QWidget &form)
{
    QStringList faults;
    const auto declared = [](const QString &column) {
        const int dot = column.indexOf(QLatin1Char('.'));
        return dot < 0 ? 0 : data::columnLength(column.left(dot), column.mid(dot + 1));
    };
    for (QLineEdit *box : form.findChildren<QLineEdit *>()) {
        // Spin boxes, lists and grid editors keep their own rules; masks and typed boxes
        // (numbers, dates, amounts) cannot grow past what their type allows.
        if (box->isReadOnly() || !box->inputMask().isEmpty() || qobject_cast<QAbstractSpinBox *>(box->parentWidget())
            || qobject_cast<QComboBox *>(box->parentWidget()))
            continue;
        bool inGrid = false;
        for (QWidget *up = box->parentWidget(); up && up != &form && !inGrid; up = up->parentWidget())
            inGrid = qobject_cast<QAbstractItemView *>(up) != nullptr;
        if (inGrid)
            continue;
        if (const auto *edit = qobject_cast<const EditBox *>(box);
            edit && edit->editType() != EditBox::EditType::Text && edit->editType() != EditBox::EditType::Code)
            continue;
        const QString column = FieldLength::column(box);
        if (!column.isEmpty()) {
            const int length = declared(column);
            if (length <= 0 || box->maxLength() != length)
                faults << QStringLiteral("%1 stored in %2 takes %3 characters, the column %4")
                              .arg(describe(box), column).arg(box->maxLength()).arg(length);
        } else if (box->maxLength() >= QLineEdit().maxLength()) {
            faults << QStringLiteral("%1 takes text of any length").arg(describe(box));
        }
    }
    for (QPlainTextEdit *box : form.findChildren<QPlainTextEdit *>()) {
        if (box->isReadOnly() && FieldLength::column(box).isEmpty())
            continue;
        const QString column = FieldLength::column(box);
        const int most = FieldLength::maximum(box);
        if (!column.isEmpty() && most != declared(column))
            faults << QStringLiteral("%1 stored in %2 takes %3 characters, the column %4")
                          .arg(describe(box), column).arg(most).arg(declared(column));
        else if (most <= 0)
            faults << QStringLiteral("%1 takes text of any length").arg(describe(box));
    }
    for (QTextEdit *box : form.findChildren<QTextEdit *>()) {
        if (!box->isReadOnly())
            faults << QStringLiteral("%1 takes text of any length").arg(describe(box));
    }
    return faults;
}

QStringList clashingMnemonics(QWidget &form)
{
    QStringList faults;
    const auto visible = [&form](const QWidget *w) { return w->isVisibleTo(&form) && w->isEnabled(); };
    const auto onPage = [&]() {
        QMultiMap<QString, QString> owners;
        const auto add = [&owners](const QString &text, const QString &who) {
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (!key.isEmpty())
                owners.insert(key.toString(), who);
        };
        for (QTabBar *bar : form.findChildren<QTabBar *>()) {
            if (!visible(bar))
                continue;
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->isTabVisible(i))
                    add(bar->tabText(i), QStringLiteral("tab \"%1\"").arg(bar->tabText(i)));
            }
        }
        for (QAbstractButton *b : form.findChildren<QAbstractButton *>()) {
            if (visible(b))
                add(b->text(), QStringLiteral("%1 \"%2\"").arg(describe(b), b->text()));
        }
        for (QGroupBox *g : form.findChildren<QGroupBox *>()) {
            if (visible(g))
                add(g->title(), QStringLiteral("%1 \"%2\"").arg(describe(g), g->title()));
        }
        for (QLabel *l : form.findChildren<QLabel *>()) {
            if (l->buddy() && visible(l) && visible(l->buddy()))
                add(l->text(), QStringLiteral("%1 \"%2\"").arg(describe(l), l->text()));
        }
        for (const QString &key : owners.uniqueKeys()) {
            QStringList who = owners.values(key);
            who.removeDuplicates();
            if (who.size() > 1) {
                std::sort(who.begin(), who.end());
                const QString fault = QStringLiteral("%1 reaches %2").arg(key, who.join(QStringLiteral(" and ")));
                if (!faults.contains(fault))
                    faults << fault;
            }
        }
    };
    QTabWidget *tabs = nullptr;
    for (QTabWidget *t : form.findChildren<QTabWidget *>()) {
        if (visible(t)) {
            tabs = t;
            break;
        }
    }
    if (!tabs) {
        onPage();
        return faults;
    }
    const int shown = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabEnabled(i))
            continue;
        tabs->setCurrentIndex(i);
        onPage();
    }
    tabs->setCurrentIndex(shown);
    return faults;
}

QStringList windowSize(QWidget &window, Sizing sizing)
{
    QStringList faults;
    const QString name = describe(&window);
    const QSize size = window.size();
    if (sizing == Sizing::Maximised) {
        if (!window.isMaximized())
            faults << QStringLiteral("%1 opens at %2, not maximised").arg(name, sizeText(size));
        return faults;
    }
    QWidget *form = &window;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(&window); sub && sub->widget())
        form = sub->widget();
    QSize hint = window.sizeHint();
    // A window whose content scrolls opens no larger than the workspace.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(&window);
        sub && sub->mdiArea() && form->property(FormKit::ScrollsContentProperty).toBool())
        hint = hint.boundedTo(sub->mdiArea()->viewport()->size()).expandedTo(window.minimumSizeHint());
    if (!form->sizeHint().isValid()) {
        // Without a layout the extent of the controls is the natural size.
        const QRect used = form->childrenRect();
        hint = QSize(used.right() + 1, used.bottom() + 1) + (window.size() - form->size());
    }
    if (size.width() < hint.width() || size.height() < hint.height())
        faults << QStringLiteral("%1 is %2, smaller than its size hint %3").arg(name, sizeText(size), sizeText(hint));
    if (sizing == Sizing::FixedContent && (size.width() * 2 > hint.width() * 3 || size.height() * 2 > hint.height() * 3))
        faults << QStringLiteral("%1 is %2, more than 1.5 times its size hint %3").arg(name, sizeText(size), sizeText(hint));
    const QSize desktop = desktopSize(window);
    if (size.width() > desktop.width() || size.height() > desktop.height())
        faults << QStringLiteral("%1 is %2, larger than the %3 desktop").arg(name, sizeText(size), sizeText(desktop));
    return faults;
}

QStringList wholeWhenMaximised(QWidget &window, QWidget &form)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(&window);
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    if (!area)
        return {describe(&window) + QStringLiteral(" is not a window of the workspace")};
    QStringList faults;
    if (!frame->isMaximized())
        faults << describe(&form) + QStringLiteral(" is not maximised");
    if (area->activeSubWindow() != frame)
        faults << describe(&form) + QStringLiteral(" is not the window in front");
    // A window wider or higher than the workspace takes what it needs; the workspace scrolls.
    const QRect room(QPoint(), area->viewport()->size().expandedTo(frame->minimumSize()));
    if (frame->geometry() != room)
        faults << QStringLiteral("%1 covers %2,%3 %4x%5 of a workspace of %6x%7")
                      .arg(describe(&form))
                      .arg(frame->x()).arg(frame->y()).arg(frame->width()).arg(frame->height())
                      .arg(room.width()).arg(room.height());
    // The form fills the frame below its title: all of its width, all of its height but the title.
    const QRect inside = frame->contentsRect();
    const QRect drawn = form.geometry();
    const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    if (!form.isVisible() || !inside.contains(drawn) || drawn.width() < inside.width() - 2
        || drawn.height() < inside.height() - title - 2)
        faults << QStringLiteral("%1 is drawn at %2,%3 %4x%5 in a frame of %6x%7")
                      .arg(describe(&form))
                      .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())
                      .arg(inside.width()).arg(inside.height());
    return faults;
}

QString wayName(Way way)
{
    switch (way) {
    case Way::Escape: return QStringLiteral("Escape");
    case Way::Cancel: return QStringLiteral("Cancel");
    case Way::CloseBox: return QStringLiteral("the close box");
    }
    return {};
}

QWidget *cancelButton(QWidget &form)
{
    for (QAbstractButton *b : form.findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(&form))
            continue;
        if (b->objectName() == QLatin1String("qvbCancel")
            || QString(b->text()).remove(QLatin1Char('&')).trimmed() == QLatin1String("Cancel"))
            return b;
    }
    return nullptr;
}

QStringList leave(QWidget &window, QWidget &form, Way way, ScriptedDialogs &dialogs, bool asksBeforeClosing)
{
    const QString name = describe(&form);
    QPointer<QWidget> win(&window);
    QPointer<QWidget> content(&form);
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow *>(&window);
    QPointer<QMdiArea> area = sub ? sub->mdiArea() : nullptr;
    dialogs.clear();

    // A window of any other kind coming up on the way out is noted and sent away.
    QStringList popped;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == win || !modal->isVisible())
            return;
        popped << describe(modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->hide();
    });
    watch.start();

    switch (way) {
    case Way::Escape: {
        QWidget *target = QApplication::focusWidget();
        if (!target || (target != &form && !form.isAncestorOf(target)))
            target = &form;
        QTest::keyClick(target, Qt::Key_Escape);
        break;
    }
    case Way::Cancel: {
        QWidget *button = cancelButton(form);
        if (!button)
            return {QString(name + QStringLiteral(" shows no Cancel button"))};
        // A real press takes the focus first, and with it any field's leave check.
        if (button->focusPolicy() & Qt::ClickFocus)
            button->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        break;
    }
    case Way::CloseBox:
        window.close();
        break;
    }

    const auto closed = [&] {
        if (!win || !win->isVisible())
            return !(sub && area && area->subWindowList().contains(sub.data()));
        return false;
    };
    for (int i = 0; i < 40 && !closed(); ++i)
        QTest::qWait(5);
    watch.stop();

    QStringList faults;
    if (win && win->isVisible())
        faults << (content && content->isVisible()
                       ? QStringLiteral("%1 stays open after %2").arg(name, wayName(way))
                       : QStringLiteral("%1 closed on %2 but its empty frame stays").arg(name, wayName(way)));
    else if (!closed())
        faults << QStringLiteral("%1 closed on %2 but stays in the window list").arg(name, wayName(way));

    QList<Dialogs::Request> boxes = dialogs.shown();
    if (asksBeforeClosing && !boxes.isEmpty()
        && (boxes.first().buttons == Dialogs::Buttons::YesNo || boxes.first().buttons == Dialogs::Buttons::YesNoCancel))
        boxes.removeFirst();
    QStringList shown;
    for (const Dialogs::Request &box : boxes)
        shown << QStringLiteral("\"%1: %2\"").arg(box.title, box.text.simplified());
    if (!shown.isEmpty())
        faults << QStringLiteral("%1 showed %2 box(es) on the way out by %3: %4")
                      .arg(name).arg(shown.size()).arg(wayName(way), shown.join(QStringLiteral(", ")));
    if (!popped.isEmpty())
        faults << QStringLiteral("%1 opened %2 on the way out by %3").arg(name, popped.join(QStringLiteral(", ")), wayName(way));
    return faults;
}

}
