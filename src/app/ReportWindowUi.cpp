#include "app/ReportWindowUi.h"

#include "app/ColourStrip.h"
#include "app/Commands.h"
#include "app/ProcedureListModel.h"
#include "app/ProjectTreeModel.h"
#include "app/ReportLayout.h"
#include "app/SwitchTable.h"
#include "app/TreeItemDelegate.h"
#include "app/ViewPanel.h"
#include "widgets/SourceView.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

ReportWindowUi::ReportWindowUi(QMainWindow &window, const Commands &commands, ProjectTreeModel &treeModel,
                               ProcedureListModel &listModel)
    : QObject(&window)
{
    CreateMenus(window, commands);

    client = new QWidget(&window);
    window.setCentralWidget(client);
    client->installEventFilter(this);
    backdrop = new QWidget(client);
    backdrop->setAutoFillBackground(true);

    cmdCancel = new QPushButton(QStringLiteral("Command1"), client);
    cmdCancel->setFocusPolicy(Qt::NoFocus);
    cmdCancel->setGeometry(Twips(6450), Twips(2625), Twips(1300), Twips(315));

    lsvFuncs = new QTreeView(client);
    lsvFuncs->setObjectName(QStringLiteral("lsvFuncs"));
    lsvFuncs->setRootIsDecorated(false);
    lsvFuncs->setUniformRowHeights(true);
    lsvFuncs->setAllColumnsShowFocus(true);
    lsvFuncs->setIconSize(QSize(16, 16));
    lsvFuncs->setModel(&listModel);
    lsvFuncs->header()->setStretchLastSection(false);
    for (int column = 0; column < ProcedureListModel::kColumnCount; ++column)
        lsvFuncs->header()->resizeSection(column, Twips(1440));
    // The metric columns wait until the heading's menu shows them.
    for (int metric = 0; metric < ProcedureListModel::MetricCount(); ++metric) {
        lsvFuncs->header()->resizeSection(ProcedureListModel::kFirstMetric + metric, Twips(900));
        lsvFuncs->setColumnHidden(ProcedureListModel::kFirstMetric + metric, !listModel.MetricShown(metric));
    }
    // A header click sorts the list once; the list does not keep itself sorted.
    lsvFuncs->header()->setSectionsClickable(true);
    // Columns are fitted to the rows in sight and a bounded sample of the others: measuring every
    // row of a list of tens of thousands would hold the window up.
    lsvFuncs->header()->setResizeContentsPrecision(kFitSampleRows);
    // A column shown, hidden or resized changes the room the declaration line's column can take.
    connect(lsvFuncs->header(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column != ProcedureListModel::kLine && !mFittingLine)
            FitLineColumn();
    });

    // The tree and, to its right, the source pane, in a splitter; the pane is hidden unless asked
    // for, and the tree then fills the place.
    splTree = new QSplitter(Qt::Horizontal, client);
    splTree->setObjectName(QStringLiteral("splTree"));
    splTree->setChildrenCollapsible(false);
    trvReport = new QTreeView(splTree);
    trvReport->setObjectName(QStringLiteral("trvReport"));
    trvReport->setHeaderHidden(true);
    trvReport->setUniformRowHeights(true);
    trvReport->setIconSize(QSize(16, 16));
    trvReport->setModel(&treeModel);
    trvReport->setItemDelegate(new TreeItemDelegate(trvReport));
    pnlSource = new QWidget(splTree);
    pnlSource->setObjectName(QStringLiteral("pnlSource"));
    auto *source = new QVBoxLayout(pnlSource);
    source->setContentsMargins(0, 0, 0, 0);
    source->setSpacing(2);
    lblSourceFile = new QLabel(pnlSource);
    lblSourceFile->setObjectName(QStringLiteral("lblSourceFile"));
    lblSourceFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    source->addWidget(lblSourceFile);
    // The lines over the places that name a declaration, when the user asks for them.
    splSource = new QSplitter(Qt::Vertical, pnlSource);
    splSource->setObjectName(QStringLiteral("splSource"));
    splSource->setChildrenCollapsible(false);
    source->addWidget(splSource, 1);
    txtSource = new SourceView(splSource);
    pnlReferences = new QWidget(splSource);
    pnlReferences->setObjectName(QStringLiteral("pnlReferences"));
    auto *references = new QVBoxLayout(pnlReferences);
    references->setContentsMargins(0, 0, 0, 0);
    references->setSpacing(2);
    auto *title = new QHBoxLayout();
    lblReferences = new QLabel(pnlReferences);
    lblReferences->setObjectName(QStringLiteral("lblReferences"));
    lblReferences->setTextInteractionFlags(Qt::TextSelectableByMouse);
    title->addWidget(lblReferences, 1);
    btnCloseReferences = new QToolButton(pnlReferences);
    btnCloseReferences->setObjectName(QStringLiteral("btnCloseReferences"));
    btnCloseReferences->setText(QStringLiteral("×"));
    btnCloseReferences->setAutoRaise(true);
    title->addWidget(btnCloseReferences);
    references->addLayout(title);
    lstReferences = new QTreeWidget(pnlReferences);
    lstReferences->setObjectName(QStringLiteral("lstReferences"));
    lstReferences->setColumnCount(3);
    lstReferences->setUniformRowHeights(true);
    lstReferences->setRootIsDecorated(true);
    lstReferences->setAllColumnsShowFocus(true);
    references->addWidget(lstReferences, 1);
    pnlReferences->hide();
    splSource->setStretchFactor(0, 3);
    splSource->setStretchFactor(1, 2);
    pnlSource->hide();
    splTree->setStretchFactor(0, 1);
    splTree->setStretchFactor(1, 1);

    stbReport = new QStatusBar(client);
    pnlInfo = new QLabel(stbReport);
    pnlInfo->setObjectName(QStringLiteral("Info"));
    pnlInfo->setMinimumWidth(Twips(500));
    stbReport->addWidget(pnlInfo, 1);
    pnlMatches = new QLabel(stbReport);
    pnlMatches->setObjectName(QStringLiteral("Matches"));
    pnlMatches->hide();
    stbReport->addPermanentWidget(pnlMatches);
    // The problems of a load are counted here, out of the way of the message line's texts.
    btnProblems = new QToolButton(stbReport);
    btnProblems->setObjectName(QStringLiteral("Problems"));
    btnProblems->setAutoRaise(true);
    btnProblems->hide();
    stbReport->addPermanentWidget(btnProblems);

    CreateToolBar(commands);
    CreateViewBar();
    // The bars are drawn in the desktop's colours, whatever the page colour behind them.
    for (QWidget *bar : {static_cast<QWidget *>(tlbReport), stbView, static_cast<QWidget *>(stbReport)})
        bar->setAutoFillBackground(true);
    window.setTabOrder(trvReport, lsvFuncs);
    Retranslate();
}

void ReportWindowUi::Retranslate()
{
    mnuFile->setTitle(tr("ファイル(&F)"));
    mnuTree->setTitle(tr("ツリー(&T)"));
    mnuView->setTitle(tr("表示(&V)"));
    mnuDepth->setTitle(tr("呼出ツリーの深さ(&L)"));
    mnuEncoding->setTitle(tr("文字コード(&O)"));
    mnuCalls->setTitle(tr("呼出の判定(&J)"));
    mnuHelp->setTitle(tr("ヘルプ(&H)"));
    btnProblems->setToolTip(tr("読込で見つかった問題を表示します"));
    for (std::size_t i = 0; i < kSwitchTable.size(); ++i) {
        const QString text = QCoreApplication::translate("ViewPanel", kSwitchTable[i].panelText);
        pnlViews[i]->setText(text);
        pnlViews[i]->setToolTip(text);
    }
    lstReferences->setHeaderLabels({tr("行"), tr("プロシージャ"), tr("テキスト")});
    btnCloseReferences->setToolTip(tr("参照の一覧を閉じる"));
    txtFind->setPlaceholderText(tr("検索 (Ctrl+F)"));
    txtFind->setToolTip(tr("入力すると一覧を絞り込みます。Enter または F3 でツリーの次を、"
                           "Shift+F3 で前を探します。Esc で消去します"));
    picColor->Retranslate();
}

void ReportWindowUi::CreateMenus(QMainWindow &window, const Commands &commands)
{
    // The titles are set by Retranslate.
    const auto addMenu = [&](const char *objectName, const QStringList &names) {
        QMenu *menu = window.menuBar()->addMenu(QString());
        menu->setObjectName(QString::fromLatin1(objectName));
        commands.Fill(*menu, names);
        return menu;
    };
    mnuFile = addMenu("mnuFile", Commands::FileMenu());
    mnuTree = addMenu("mnuTree", Commands::TreeMenu());
    mnuView = addMenu("mnuView", Commands::ViewMenu());
    mnuDepth = mnuView->addMenu(QString());
    mnuDepth->setObjectName(QStringLiteral("mnuDepth"));
    commands.Fill(*mnuDepth, Commands::DepthNames());
    mnuEncoding = mnuView->addMenu(QString());
    mnuEncoding->setObjectName(QStringLiteral("mnuEncoding"));
    commands.Fill(*mnuEncoding, Commands::EncodingMenu());
    mnuCalls = mnuView->addMenu(QString());
    mnuCalls->setObjectName(QStringLiteral("mnuCalls"));
    commands.Fill(*mnuCalls, Commands::CallReadingMenu());
    mnuView->addSeparator();
    mnuView->addAction(commands["actShowSource"]);
    mnuView->addAction(commands["actUnusedOnly"]);
    mnuView->addAction(commands["actUnusedDeclarations"]);
    mnuView->addAction(commands["actFindInCallTrees"]);
    mnuView->addSeparator();
    mnuView->addAction(commands["actAssessment"]);
    // Menus of their own for a right click; no entry in the menu bar.
    mnuList = new QMenu(&window);
    mnuList->setObjectName(QStringLiteral("mnuList"));
    commands.Fill(*mnuList, Commands::ListMenu());
    mnuSource = new QMenu(&window);
    mnuSource->setObjectName(QStringLiteral("mnuSource"));
    commands.Fill(*mnuSource, Commands::SourceMenu());
    mnuHelp = addMenu("mnuHelp", Commands::HelpMenu());
#ifndef KESTRUNE_NO_TRANSLATIONS
    // In both languages at once, so that it is found whichever is shown.
    mnuLanguage = mnuHelp->addMenu(QStringLiteral("言語 / &Language"));
    mnuLanguage->setObjectName(QStringLiteral("mnuLanguage"));
    commands.Fill(*mnuLanguage, Commands::LanguageNames());
#endif
}

void ReportWindowUi::CreateToolBar(const Commands &commands)
{
    tlbReport = new QToolBar(client);
    tlbReport->setObjectName(QStringLiteral("tlbReport"));
    tlbReport->setIconSize(QSize(16, 16));
    tlbReport->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const QString &name : Commands::ToolBar()) {
        if (name == QLatin1String(Commands::kSeparator)) {
            tlbReport->addSeparator();
            continue;
        }
        tlbReport->addAction(commands.Get(name));
    }
    // The colour strip takes the place of the "Color" button: four swatches side by side, as high
    // as a button.
    const int height = tlbReport->widgetForAction(commands["actOpen"])->sizeHint().height();
    picColor = new ColourStrip(height, Twips(1065), tlbReport);
    QAction *strip = tlbReport->addWidget(picColor);
    strip->setProperty("key", QStringLiteral("Color"));
}

void ReportWindowUi::CreateViewBar()
{
    stbView = new QWidget(client);
    stbView->setObjectName(QStringLiteral("stbView"));
    auto *row = new QHBoxLayout(stbView);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (std::size_t i = 0; i < kSwitchTable.size(); ++i) {
        const SwitchInfo &view = kSwitchTable[i];
        if (view.member == &ViewSwitches::Call)
            row->addSpacing(Twips(100));
        auto *panel = new ViewPanel(QString::fromLatin1(view.key), QString(), Twips(500), stbView);
        row->addWidget(panel);
        pnlViews[i] = panel;
    }
    row->addStretch(1);
    // The find field at the right end of the bar, where it is always in sight.
    txtFind = new QLineEdit(stbView);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setClearButtonEnabled(true);
    txtFind->setMinimumWidth(Twips(1500));
    txtFind->setMaximumWidth(Twips(3600));
    row->addWidget(txtFind, 2);
    stbView->setFixedHeight(std::max(Twips(390), stbView->sizeHint().height()));
}

QRect ReportWindowUi::FirstPlace(const QRect &available)
{
    QRect place(0, 0, available.width() * 2 / 3, available.height() * 2 / 3);
    place.moveCenter(available.center());
    return place;
}

ViewPanel *ReportWindowUi::Panel(const QString &key) const
{
    for (ViewPanel *panel : pnlViews) {
        if (panel->Key() == key)
            return panel;
    }
    return nullptr;
}

void ReportWindowUi::ApplyLayout()
{
    const int width = client->width();
    const int height = client->height();
    const int toolHeight = tlbReport->sizeHint().height();
    const int viewHeight = stbView->height();
    const int infoHeight = stbReport->sizeHint().height();
    // The bars are docked: the toolbar and the view bar at the top, the message line at the bottom.
    backdrop->setGeometry(0, 0, width, height);
    tlbReport->setGeometry(0, 0, width, toolHeight);
    stbView->setGeometry(0, toolHeight, width, viewHeight);
    stbReport->setGeometry(0, height - infoHeight, width, infoHeight);

    const ReportLayout layout =
        ReportLayout::Compute(width, height, toolHeight + viewHeight, infoHeight, cmdCancel->width());
    if (layout.tree)
        splTree->setGeometry(*layout.tree);
    if (layout.list) {
        lsvFuncs->setGeometry(*layout.list);
        FitLineColumn();
    }
    cmdCancel->move(layout.cancelLeft, cmdCancel->y());
}

void ReportWindowUi::FitListColumns()
{
    mFittingLine = true;
    for (int column = 0; column < ProcedureListModel::kColumnCount; ++column)
        lsvFuncs->resizeColumnToContents(column);
    mLineContentWidth = lsvFuncs->header()->sectionSize(ProcedureListModel::kLine);
    mFittingLine = false;
    FitLineColumn();
}

void ReportWindowUi::FitLineColumn()
{
    QHeaderView *header = lsvFuncs->header();
    int others = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (column != ProcedureListModel::kLine && !header->isSectionHidden(column))
            others += header->sectionSize(column);
    }
    // A long declaration line would push the counts beside it out of sight: it is cut where the
    // room ends, but never narrower than a line's start.
    const int room = lsvFuncs->viewport()->width() - others;
    const int width = std::min(mLineContentWidth, std::max(Twips(4500), room));
    if (width <= 0 || width == header->sectionSize(ProcedureListModel::kLine))
        return;
    mFittingLine = true;
    header->resizeSection(ProcedureListModel::kLine, width);
    mFittingLine = false;
}

int ReportWindowUi::Twips(int twips) const
{
    return qRound(twips * client->logicalDpiY() / 1440.0);
}

bool ReportWindowUi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client && event->type() == QEvent::Resize && trvReport)
        ApplyLayout();
    return QObject::eventFilter(watched, event);
}
