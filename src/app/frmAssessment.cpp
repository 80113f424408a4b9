/*
 * Shows a project's assessment in a dialog: a label naming the reading of calls behind the
 * figures, then one QTreeWidget tab per table and a last tab of bar charts. Fill rebuilds every
 * tab from nothing, at construction, on each SetAssessment and on a language change, and reopens
 * the tab that was current if it still exists. AddTable makes a tab and routes clicks and
 * activation to PlaceChosen. AddRow copies a row's place into mPlaces and stores its index in the
 * item under kPlaceRole. mPlaces is cleared together with the tabs, so a stored index always names
 * a place of the current fill.
 */
#include "app/frmAssessment.h"

#include "analysis/MetricColumns.h"
#include "analysis/ProcedureList.h"
#include "widgets/BarChart.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

namespace {

// The item data role holding a row's place number, -1 for none.
constexpr int kPlaceRole = Qt::UserRole + 1;
// The property of a table that lists its numeric columns.
constexpr const char *kNumericColumns = "numericColumns";

} // namespace

// Fill runs here with no assessment set, so every tab and heading exists from the start, with
// empty tables.
frmAssessment::frmAssessment(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAssessment"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    mReading = new QLabel(this);
    mReading->setObjectName(QStringLiteral("lblReading"));
    mReading->setWordWrap(true);
    layout->addWidget(mReading);
    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("tabAssessment"));
    // Every tab's title whole: the bar scrolls when they do not all fit.
    mTabs->setElideMode(Qt::ElideNone);
    mTabs->setUsesScrollButtons(true);
    layout->addWidget(mTabs, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected and simply closes the
    // window.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    Fill();
}

// Fill runs at once, so the tables never pair the previous load's rows with the new procedure and
// metric pointers.
void frmAssessment::SetAssessment(std::shared_ptr<const Assessment> assessment, const ProcedureList *procedures,
                                  const std::vector<ProcedureMetrics> *metrics, CallReading reading)
{
    mAssessment = std::move(assessment);
    mProcedures = procedures;
    mMetrics = metrics;
    mCallReading = reading;
    Fill();
}

void frmAssessment::FitToScreen()
{
    // As large as it likes to be, but never past the room the screen leaves (its taskbar and
    // panels), close box included; the charts and tables scroll within. The window system's frame
    // is known only once it has drawn one: until then a title bar's worth is left for it.
    const QRect room = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Outer size minus client size. Before the window system has framed the window, both sizes are
    // equal, so the difference is empty and the guess below is used.
    QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty())
        frame = QSize(16, 40);
    // For example, with room of 1366×728 and a 16×40 frame, the bound is 1350×688 and the window
    // gets 900×640. With 800×600 of room it gets 784×560.
    resize(QSize(900, 640).boundedTo(room.size() - frame));
    const QSize whole = size() + frame;
    // Keeps the frame inside the room. The std::max keeps the upper bound at or above the lower,
    // as std::clamp requires, when the window is wider or taller than the room. For example,
    // room.left 0, room.right 1365 and a whole width of 916 allow x from 0 to 450.
    move(std::clamp(x(), room.left(), std::max(room.left(), room.right() + 1 - whole.width())),
         std::clamp(y(), room.top(), std::max(room.top(), room.bottom() + 1 - whole.height())));
}

void frmAssessment::changeEvent(QEvent *event)
{
    // Every text is translated when its widget is built, so a new language needs a full rebuild.
    if (event->type() == QEvent::LanguageChange)
        Fill();
    QDialog::changeEvent(event);
}

QString frmAssessment::PlaceText(const AssessmentPlace &place) const
{
    // "file:line", or "nodeKey:line" when the place has no file. The procedure's key is appended
    // only when its index is valid in the current procedure list.
    QString text = QStringLiteral("%1:%2").arg(place.file.isEmpty() ? place.nodeKey : place.file).arg(place.line);
    if (mProcedures && place.procedure >= 0 && place.procedure < mProcedures->Count())
        text += QStringLiteral("  (%1)").arg(mProcedures->At(place.procedure).key);
    return text;
}

QTreeWidget *frmAssessment::AddTable(const char *objectName, const char *title, const QStringList &headings,
                                     const QList<int> &numeric)
{
    auto *table = new QTreeWidget(mTabs);
    table->setObjectName(QString::fromLatin1(objectName));
    table->setColumnCount(static_cast<int>(headings.size()));
    table->setHeaderLabels(headings);
    // The numeric columns are kept on the table itself, so AddRow can align each row's cells
    // without being told them again.
    table->setProperty(kNumericColumns, QVariant::fromValue(numeric));
    for (const int column : numeric)
        table->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    table->setUniformRowHeights(true);
    table->setAllColumnsShowFocus(true);
    table->header()->setStretchLastSection(true);
    // Looks the row's place up by the number it holds. Group and summary rows hold -1 and do
    // nothing, and so does any number not in mPlaces.
    const auto choose = [this](QTreeWidgetItem *item) {
        const int place = item ? item->data(0, kPlaceRole).toInt() : -1;
        if (place >= 0 && static_cast<std::size_t>(place) < mPlaces.size())
            emit PlaceChosen(mPlaces[static_cast<std::size_t>(place)]);
    };
    // A click and an activation (Enter on the current row) lead to the same place.
    connect(table, &QTreeWidget::itemClicked, this, [choose](QTreeWidgetItem *item, int) { choose(item); });
    connect(table, &QTreeWidget::itemActivated, this, [choose](QTreeWidgetItem *item, int) { choose(item); });
    // Callers mark the title with QT_TR_NOOP; it is translated here, in this class's context.
    mTabs->addTab(table, tr(title));
    return table;
}

QTreeWidgetItem *frmAssessment::AddRow(QTreeWidget *table, QTreeWidgetItem *parent, const QStringList &cells,
                                       const AssessmentPlace *place)
{
    // With a parent the row is a child under a group row; otherwise it is a top-level row of the
    // table.
    auto *item = parent ? new QTreeWidgetItem(parent, cells) : new QTreeWidgetItem(table, cells);
    for (const int column : table->property(kNumericColumns).value<QList<int>>())
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    int number = -1;
    if (place) {
        // The place's index is the size of mPlaces before the push, so the number the item holds
        // matches the place's position.
        number = static_cast<int>(mPlaces.size());
        mPlaces.push_back(*place);
        item->setToolTip(0, tr("クリックでその場所へ移動"));
    }
    item->setData(0, kPlaceRole, number);
    return item;
}

void frmAssessment::Fill()
{
    setWindowTitle(tr("プロジェクトの概要"));
    // The figures rest on the reading of calls: what is listed as a procedure, what is unused.
    mReading->setText(mCallReading == CallReading::Code
                          ? tr("この概要は呼出の判定「字句解析」で読んだものです (Property もプロシージャに数えます)。"
                               "表示 → 呼出の判定で変えられます。")
                          : tr("この概要は呼出の判定「文字列一致」で読んだものです (Property はプロシージャに数えず、"
                               "呼出は名前の文字列で判定します)。表示 → 呼出の判定で変えられます。"));
    // Remembered before the tabs are torn down, so Fill can reopen the same tab afterwards.
    const int current = mTabs->currentIndex();
    // removeTab only detaches a page, so each page is deleted here; removing index 0 repeatedly
    // empties the widget.
    while (mTabs->count() > 0) {
        QWidget *page = mTabs->widget(0);
        mTabs->removeTab(0);
        delete page;
    }
    mPlaces.clear();
    // An empty assessment that outlives the call, so a null mAssessment fills every table with no
    // rows.
    static const Assessment kNone;
    const Assessment &a = mAssessment ? *mAssessment : kNone;

    QTreeWidget *sizes = AddTable("tblSizes", QT_TR_NOOP("規模"),
                                  {tr("プロジェクト"), tr("メンバー"), tr("行数"), tr("実行行"), tr("コメント行"),
                                   tr("プロシージャ"), tr("宣言"), tr("フォーム"), tr("コントロール")},
                                  {2, 3, 4, 5, 6, 7, 8});
    // One row per project. The members cell reads like "5 (A 2, B 3)": the total, then each kind
    // with its count. A project named "合計" is shown by its translation.
    for (const Assessment::Size &size : a.sizes) {
        QStringList kinds;
        for (const auto &[kind, count] : size.membersByKind)
            kinds << QStringLiteral("%1 %2").arg(kind).arg(count);
        AddRow(sizes, nullptr,
               {size.project == QStringLiteral("合計") ? tr("合計") : size.project,
                QStringLiteral("%1 (%2)").arg(size.members).arg(kinds.join(QStringLiteral(", "))),
                QString::number(size.lines), QString::number(size.codeLines), QString::number(size.commentLines),
                QString::number(size.procedures), QString::number(size.declarations), QString::number(size.forms),
                QString::number(size.controls)});
    }

    QTreeWidget *members = AddTable("tblMembers", QT_TR_NOOP("メンバー"),
                                    {tr("メンバー"), tr("種類"), tr("行数"), tr("プロシージャ"), tr("実行行"),
                                     tr("コメント行"), tr("複雑度の合計"), tr("最大の複雑度")},
                                    {2, 3, 4, 5, 6, 7});
    for (const Assessment::MemberSums &member : a.members)
        AddRow(members, nullptr,
               {member.key, member.kind, QString::number(member.lines), QString::number(member.procedures),
                QString::number(member.codeLines), QString::number(member.commentLines),
                QString::number(member.complexity), QString::number(member.mostComplexity)},
               &member.place);

    QStringList procedureHeadings{tr("プロシージャ"), tr("場所")};
    for (const MetricColumn &column : MetricColumns())
        procedureHeadings << QCoreApplication::translate("MetricColumns", column.heading);
    QList<int> metricColumns;
    // The metric columns start at 2, after the procedure and place columns, and each is numeric.
    for (int c = 2; c < procedureHeadings.size(); ++c)
        metricColumns.append(c);
    QTreeWidget *procedures =
        AddTable("tblProcedures", QT_TR_NOOP("大きい・複雑なプロシージャ"), procedureHeadings, metricColumns);
    // Two group rows, the largest procedures first, then the most complex.
    for (const bool complex : {false, true}) {
        QTreeWidgetItem *group =
            AddRow(procedures, nullptr, {complex ? tr("最も複雑なプロシージャ") : tr("最も大きいプロシージャ")});
        for (const int p : complex ? a.mostComplex : a.largest) {
            // An index that either borrowed list cannot serve is skipped, so a stale or missing
            // list yields an empty group instead of an out-of-range read.
            if (!mProcedures || !mMetrics || p >= mProcedures->Count() ||
                static_cast<std::size_t>(p) >= mMetrics->size())
                continue;
            const ProcedureItem &item = mProcedures->At(p);
            QStringList cells{item.key, QStringLiteral("%1:%2").arg(item.member).arg(item.lineNumber)};
            for (const MetricColumn &column : MetricColumns())
                cells << QString::number(column.figure((*mMetrics)[static_cast<std::size_t>(p)]));
            // The place is the procedure's member and line, with no node key, and carries the
            // procedure index p.
            AssessmentPlace place{item.member, {}, item.lineNumber, p};
            AddRow(procedures, group, cells, &place);
        }
        group->setExpanded(true);
    }

    QTreeWidget *controls =
        AddTable("tblControls", QT_TR_NOOP("コントロール"), {tr("種類"), tr("数"), tr("フォーム")}, {1});
    for (const Assessment::ControlType &type : a.controls) {
        QTreeWidgetItem *row = AddRow(
            controls, nullptr, {type.type, QString::number(type.places.size()), type.forms.join(QStringLiteral(", "))});
        for (const AssessmentPlace &place : type.places)
            AddRow(controls, row, {PlaceText(place)}, &place);
    }

    // Each row with the project whose file names it: a group's projects often name the same library.
    QTreeWidget *components = AddTable(
        "tblComponents", QT_TR_NOOP("コンポーネント"),
        {tr("プロジェクト"), tr("説明"), tr("種類"), tr("バージョン"), tr("ファイル"), tr("このマシンに"), tr("使用")},
        {6});
    // The kind column shows "プロジェクト" for a project file, otherwise "Reference" or "Object". A
    // negative uses count leaves the last column blank.
    for (const Assessment::Component &component : a.components)
        AddRow(components, nullptr,
               {component.projectName, component.description,
                component.projectFile ? tr("プロジェクト")
                : component.reference ? QStringLiteral("Reference")
                                      : QStringLiteral("Object"),
                component.version, component.file, component.found ? tr("あり") : tr("なし"),
                component.uses >= 0 ? QString::number(component.uses) : QString()},
               &component.place);

    QTreeWidget *api = AddTable("tblDeclares", QT_TR_NOOP("Windows API"),
                                {tr("ライブラリ / Declare"), tr("Alias"), tr("場所"), tr("呼び出すプロシージャ")});
    for (const Assessment::Library &library : a.libraries) {
        QTreeWidgetItem *row =
            AddRow(api, nullptr, {QStringLiteral("%1 (%2)").arg(library.name).arg(library.declares.size())});
        for (const Assessment::Declared &declared : library.declares)
            AddRow(
                api, row,
                {declared.name, declared.alias, PlaceText(declared.place), declared.callers.join(QStringLiteral(", "))},
                &declared.place);
        row->setExpanded(true);
    }

    QTreeWidget *constructs =
        AddTable("tblConstructs", QT_TR_NOOP("移行で手間のかかる構文"), {tr("構文"), tr("数")}, {1});
    for (const Assessment::ConstructCount &count : a.constructs) {
        QTreeWidgetItem *row =
            AddRow(constructs, nullptr,
                   {QCoreApplication::translate("Assessment", AssessedConstructName(count.construct)),
                    QString::number(count.places.size())});
        for (const AssessmentPlace &place : count.places)
            AddRow(constructs, row, {PlaceText(place)}, &place);
    }

    QTreeWidget *unused =
        AddTable("tblUnused", QT_TR_NOOP("使われていないコード"), {tr("キー"), tr("行数"), tr("場所")}, {1});
    // Unused procedures first, then unused declarations. Each group row shows the lines summed as
    // qint64 and the number of items.
    for (const bool declarations : {false, true}) {
        const std::vector<Assessment::Unused> &items = declarations ? a.unusedDeclarations : a.unusedProcedures;
        qint64 lines = 0;
        for (const Assessment::Unused &item : items)
            lines += item.lines;
        QTreeWidgetItem *group = AddRow(unused, nullptr,
                                        {declarations ? tr("未使用の宣言") : tr("未使用のプロシージャ"),
                                         QString::number(lines), tr("%1 件").arg(items.size())});
        for (const Assessment::Unused &item : items)
            AddRow(unused, group, {item.key, QString::number(item.lines), PlaceText(item.place)}, &item.place);
    }

    // Added after the tables, so the charts page is always the last tab.
    AddCharts();
    // Every column but the last is fitted to its contents; the last stretches, as set in AddTable.
    // The charts page is not a QTreeWidget, so the cast skips it.
    for (int t = 0; t < mTabs->count(); ++t) {
        if (auto *table = qobject_cast<QTreeWidget *>(mTabs->widget(t))) {
            for (int c = 0; c + 1 < table->columnCount(); ++c)
                table->resizeColumnToContents(c);
        }
    }
    // Reopens the tab that was current. A first fill sees -1 from the empty tab widget and keeps
    // the default.
    if (current >= 0 && current < mTabs->count())
        mTabs->setCurrentIndex(current);
}

void frmAssessment::AddCharts()
{
    // The charts one under the other, in a page that scrolls: however many bars, the window stays
    // within the screen.
    auto *scroll = new QScrollArea(mTabs);
    scroll->setObjectName(QStringLiteral("pgCharts"));
    scroll->setWidgetResizable(true);
    auto *page = new QWidget(scroll);
    auto *layout = new QVBoxLayout(page);
    const Assessment kNone;
    const Assessment &a = mAssessment ? *mAssessment : kNone;
    // Each chart is stacked in the page's layout in the order it is added.
    const auto addChart = [&](const char *objectName, const QString &title, const QStringList &labels,
                              const std::vector<qint64> &values, bool logarithmic) {
        auto *chart = new BarChart(page);
        chart->setObjectName(QString::fromLatin1(objectName));
        chart->SetLogarithmic(logarithmic);
        chart->SetBars(title, labels, values);
        layout->addWidget(chart);
    };
    {
        QStringList labels;
        std::vector<qint64> values;
        // At most the first 20 members, in the order a.members holds them.
        for (std::size_t m = 0; m < a.members.size() && m < 20; ++m) {
            labels << a.members[m].key;
            values.push_back(a.members[m].lines);
        }
        addChart("chtMembers", tr("メンバーの行数 (上位 20)"), labels, values, false);
    }
    {
        // Most procedures are simple: on a linear scale the thousands in the first band would
        // flatten the few dozen in the last.
        QStringList labels;
        const auto &bands = Assessment::kComplexityBands;
        // Band b is labelled from its own bound to one below the next band's; the last is
        // open-ended. For example, bounds {1, 5, 10} give "1–4", "5–9" and "10 以上".
        for (std::size_t b = 0; b < std::size(bands); ++b)
            labels << (b + 1 < std::size(bands) ? QStringLiteral("%1–%2").arg(bands[b]).arg(bands[b + 1] - 1)
                                                : tr("%1 以上").arg(bands[b]));
        // One value per band, zero to start. copy_n takes no more values than there are bands, so
        // a shorter histogram leaves zeros and a longer one is cut off.
        std::vector<qint64> values(std::size(bands), 0);
        std::copy_n(a.complexityHistogram.begin(), std::min(a.complexityHistogram.size(), values.size()),
                    values.begin());
        addChart("chtComplexity", tr("複雑度ごとのプロシージャ数 (対数目盛)"), labels, values, true);
    }
    {
        QStringList labels;
        std::vector<qint64> values;
        for (const Assessment::Component &component : a.components) {
            // Only components with a known use count (zero or more) get a bar.
            if (component.uses >= 0) {
                labels << component.description;
                values.push_back(component.uses);
            }
        }
        addChart("chtComponents", tr("コンポーネントを使うフォームの数"), labels, values, false);
    }
    // The stretch keeps the charts packed at the top when the page is taller than they need.
    layout->addStretch(1);
    // setWidgetResizable(true) lets the page widen with the tab, while its height grows with the
    // charts and scrolls.
    scroll->setWidget(page);
    mTabs->addTab(scroll, tr("グラフ"));
}
