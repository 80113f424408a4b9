#include "app/frmCallGraph.h"

#include "graph/GraphLayoutJob.h"
#include "graph/LayeredLayout.h"
#include "load/LoadedProject.h"
#include "report/ReportFile.h"
#include "widgets/FileDialogRequest.h"
#include "widgets/PromptBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

constexpr int kMostDepth = 10;

// Scene units a point of the layout: the size at which Qt SVG showed Graphviz's pictures, so that
// a graph opens as large as it always did.
constexpr qreal kPixelsPerPoint = 1.25;
// Room left between a box's text and its sides.
constexpr qreal kTextMargin = 4;

// The view of the picture, with the hooks the window needs: a click, and the mark drawn over the
// picture (not part of it, so never saved).
class GraphView final : public QGraphicsView {
public:
    GraphView(QGraphicsScene *scene, QWidget *parent) : QGraphicsView(scene, parent) {}
    std::function<void(QPainter &)> foreground;
    std::function<void(const QPointF &)> click;

protected:
    void drawForeground(QPainter *painter, const QRectF &) override
    {
        if (foreground)
            foreground(*painter);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && click)
            click(event->position());
        QGraphicsView::mouseReleaseEvent(event);
    }
};

QPen LinePen(DrawnLine line)
{
    QPen pen(Qt::black, (line == DrawnLine::Bold ? 2 : 1) * kPixelsPerPoint);
    // Graphviz's dashes, 5 points on and 2 off, in units of the pen's width.
    if (line == DrawnLine::Dashed)
        pen.setDashPattern({5, 2});
    return pen;
}

QRectF InScene(const QRectF &rect)
{
    return QRectF(rect.topLeft() * kPixelsPerPoint, rect.size() * kPixelsPerPoint);
}

QPolygonF Scaled(const std::vector<QPointF> &points)
{
    QPolygonF polygon;
    for (const QPointF &point : points)
        polygon << point * kPixelsPerPoint;
    return polygon;
}

// The drawing as items of the scene: arrows below, boxes over them, each label in the window's
// font, made smaller where it would not fit its box.
void DrawInto(QGraphicsScene &scene, const GraphDrawing &drawing, const QFont &font)
{
    const QRectF whole(QPointF(0, 0), drawing.size * kPixelsPerPoint);
    scene.setSceneRect(whole);
    scene.addRect(whole, Qt::NoPen, Qt::white);
    for (const DrawnArrow &arrow : drawing.arrows) {
        const QPolygonF points = Scaled(arrow.path);
        if (points.isEmpty())
            continue;
        QPainterPath path(points.front());
        if (arrow.curved) {
            for (qsizetype i = 1; i + 2 < points.size(); i += 3)
                path.cubicTo(points[i], points[i + 1], points[i + 2]);
        } else {
            for (qsizetype i = 1; i < points.size(); ++i)
                path.lineTo(points[i]);
        }
        scene.addPath(path, LinePen(arrow.line));
        if (!arrow.head.empty())
            scene.addPolygon(Scaled(arrow.head), QPen(Qt::black, kPixelsPerPoint), Qt::black);
    }
    for (const DrawnBox &box : drawing.boxes) {
        const QRectF rect = InScene(box.rect);
        scene.addRect(rect, LinePen(box.line), Qt::white);
        auto *text = scene.addSimpleText(box.label, font);
        const QSizeF size = text->boundingRect().size();
        const QSizeF room = rect.size() - QSizeF(2, 2) * kTextMargin * kPixelsPerPoint;
        qreal scale = 1;
        if (size.width() > 0 && size.height() > 0)
            scale = std::min({qreal(1), room.width() / size.width(), room.height() / size.height()});
        text->setScale(std::max(scale, qreal(0.01)));
        text->setPos(rect.center() - QPointF(size.width(), size.height()) * text->scale() / 2);
    }
}

} // namespace

frmCallGraph::frmCallGraph(PromptBox &prompts, QWidget *parent)
    : QDialog(parent), mPrompts(prompts), mDepth(CallGraph::kDefaultDepth)
{
    setObjectName(QStringLiteral("frmCallGraph"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    lblTitle = new QLabel(this);
    bar->addWidget(lblTitle, 1);
    cmdShallower = new QToolButton(this);
    cmdShallower->setObjectName(QStringLiteral("cmdShallower"));
    cmdShallower->setText(QStringLiteral("−"));
    cmdDeeper = new QToolButton(this);
    cmdDeeper->setObjectName(QStringLiteral("cmdDeeper"));
    cmdDeeper->setText(QStringLiteral("+"));
    cmdSave = new QPushButton(this);
    // Named, and set apart from the zoom buttons, which they would otherwise look like.
    lblDepth = new QLabel(this);
    lblDepth->setObjectName(QStringLiteral("lblDepth"));
    bar->addWidget(lblDepth);
    bar->addWidget(cmdShallower);
    bar->addWidget(cmdDeeper);
    bar->addSpacing(16);
    // The zoom commands answer their keys wherever the focus is in the window.
    const auto zoomCommand = [this, bar](const char *name, QList<QKeySequence> keys) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        addAction(action);
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        bar->addWidget(button);
        return action;
    };
    actZoomOut = zoomCommand("actZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    // Ctrl+= for keyboards where "+" needs Shift.
    actZoomIn =
        zoomCommand("actZoomIn", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    actWhole = zoomCommand("actWhole", {QKeySequence(Qt::CTRL | Qt::Key_0)});
    connect(actZoomIn, &QAction::triggered, this, [this] { SetZoom(mZoom * kZoomStep); });
    connect(actZoomOut, &QAction::triggered, this, [this] { SetZoom(mZoom / kZoomStep); });
    connect(actWhole, &QAction::triggered, this, &frmCallGraph::ShowWhole);
    bar->addWidget(cmdSave);
    layout->addLayout(bar);
    mScene = new QGraphicsScene(this);
    auto *view = new GraphView(mScene, this);
    view->viewport()->setObjectName(QStringLiteral("picGraph"));
    view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    view->setBackgroundBrush(palette().brush(QPalette::Base));
    // Clicks are the window's; the items take none.
    view->setInteractive(false);
    view->foreground = [this](QPainter &painter) {
        const int marked = mDrawing.IndexOf(mMarked);
        if (marked < 0)
            return;
        const DrawnBox &box = mDrawing.boxes[static_cast<std::size_t>(marked)];
        // A pen as wide at every zoom, just outside the box.
        const qreal out = 2 / mZoom;
        QColor fill = palette().color(QPalette::Highlight);
        QPen pen(fill, 3);
        pen.setCosmetic(true);
        painter.setPen(pen);
        fill.setAlpha(60);
        painter.setBrush(fill);
        painter.drawRect(InScene(box.rect).adjusted(-out, -out, out, out));
    };
    view->click = [this](const QPointF &at) { Clicked(at); };
    mView = view;
    // A picture smaller than the window stands in its middle.
    mView->setAlignment(Qt::AlignCenter);
    mView->viewport()->installEventFilter(this);
    layout->addWidget(mView, 1);
    connect(cmdShallower, &QToolButton::clicked, this, [this] { SetDepth(mDepth - 1); });
    connect(cmdDeeper, &QToolButton::clicked, this, [this] { SetDepth(mDepth + 1); });
    connect(cmdSave, &QPushButton::clicked, this, &frmCallGraph::Export);
    mLayout = new GraphLayoutJob(this);
    connect(mLayout, &GraphLayoutJob::Finished, this, &frmCallGraph::OnLaidOut);
    mBudget.setSingleShot(true);
    connect(&mBudget, &QTimer::timeout, this, &frmCallGraph::OnBudgetPassed);
    resize(800, 500);
    Retranslate();
}

void frmCallGraph::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void frmCallGraph::Retranslate()
{
    setWindowTitle(tr("呼出関係図"));
    lblDepth->setText(tr("段数"));
    cmdShallower->setToolTip(tr("呼出元と呼出先を1段浅く"));
    cmdDeeper->setToolTip(tr("呼出元と呼出先を1段深く"));
    actZoomOut->setText(tr("縮小"));
    actZoomOut->setToolTip(tr("縮小 (Ctrl+-、Ctrl+ホイール)"));
    actZoomIn->setText(tr("拡大"));
    actZoomIn->setToolTip(tr("拡大 (Ctrl++、Ctrl+ホイール)"));
    actWhole->setText(tr("全体表示"));
    actWhole->setToolTip(tr("図の全体をウィンドウに収める (Ctrl+0)"));
    cmdSave->setText(tr("保存..."));
    cmdSave->setToolTip(tr("SVG、PNG、DOT で保存します"));
    ShowTitle();
}

void frmCallGraph::ShowTitle()
{
    if (!mProject || mProcedure < 0 || mProcedure >= mProject->procedures.Count())
        return;
    const QString key = mProject->procedures.At(mProcedure).key;
    setWindowTitle(tr("呼出関係図 - %1 (%2 個)").arg(key).arg(mBoxIds.size()));
    QString title = tr("%1  (%2段、%3個、%4%)").arg(key).arg(mDepth).arg(mBoxIds.size()).arg(qRound(mZoom * 100));
    if (!mLayoutError.isEmpty())
        title += tr("  図を描けません: ") + mLayoutError;
    else if (mWithoutGraphviz)
        title += tr("  Graphviz なしで作られたため、簡易な配置で表示しています");
    else if (mTookTooLong)
        title += tr("  配置に時間がかかりすぎるため、簡易な配置で表示しています");
    lblTitle->setText(title);
}

frmCallGraph::~frmCallGraph()
{
    // The child is killed, not waited for.
    mBudget.stop();
    mLayout->Abandon();
}

bool frmCallGraph::LayingOut() const
{
    return mLayout->Running();
}

void frmCallGraph::done(int result)
{
    mBudget.stop();
    mLayout->Abandon();
    QDialog::done(result);
}

void frmCallGraph::closeEvent(QCloseEvent *event)
{
    // Also while not yet shown, when QDialog would not get to done().
    mBudget.stop();
    mLayout->Abandon();
    QDialog::closeEvent(event);
}

void frmCallGraph::ShowGraph(const LoadedProject &project, int procedure)
{
    mProject = &project;
    mProcedure = procedure;
    Lay();
}

void frmCallGraph::Forget()
{
    mProject = nullptr;
    mProcedure = -1;
    mBudget.stop();
    mLayout->Abandon();
    close();
}

void frmCallGraph::SetDepth(int depth)
{
    depth = std::clamp(depth, 1, kMostDepth);
    if (depth == mDepth)
        return;
    mDepth = depth;
    Lay();
}

void frmCallGraph::Lay()
{
    cmdShallower->setEnabled(mDepth > 1);
    cmdDeeper->setEnabled(mDepth < kMostDepth);
    if (!mProject || mProcedure < 0 || mProcedure >= mProject->procedures.Count())
        return;
    mGraph = CallGraph::Build(mProject->procedures, mProject->xref.Relation(), mProcedure, mDepth);
    mDot = mGraph.ToDot();
    mBoxIds.clear();
    for (const CallGraphBox &box : mGraph.Boxes())
        mBoxIds.append(box.id);
    mLayoutError.clear();
    mTookTooLong = false;
    ShowTitle();
    // A layout asked for meanwhile is abandoned, not waited for.
    mLayout->Start(mDot);
    mBudget.start(std::max(mBudgetMs, 0));
}

void frmCallGraph::OnLaidOut(const GraphRenderer::Result &result)
{
    mBudget.stop();
    if (!GraphRenderer::IsAvailable()) {
        mWithoutGraphviz = true;
        ShowStandIn();
        return;
    }
    std::optional<GraphDrawing> drawing;
    if (result.Rendered())
        drawing = GraphDrawing::FromGraphvizJson(result.layout, &mLayoutError);
    else
        mLayoutError = result.error;
    if (!drawing) {
        ShowTitle();
        return;
    }
    ShowPicture(*drawing, result.svg);
}

void frmCallGraph::OnBudgetPassed()
{
    mLayout->Abandon();
    mTookTooLong = true;
    ShowStandIn();
}

void frmCallGraph::ShowStandIn()
{
    ShowTitle();
    const LayeredLayout layout(mGraph);
    ShowPicture(layout.Drawing(), layout.ToSvg());
}

void frmCallGraph::ShowPicture(const GraphDrawing &drawing, const QByteArray &svg)
{
    mSvg = svg;
    mDrawing = drawing;
    mMarked.clear();
    mScene->clear();
    DrawInto(*mScene, mDrawing, font());
    if (!isVisible()) {
        // As large as the picture, within most of the screen.
        const QSize room = screen() ? screen()->availableSize() * 0.8 : QSize(1000, 700);
        const QSize margins = size() - mView->viewport()->size();
        resize(mScene->sceneRect().size().toSize().boundedTo(room - margins).expandedTo(QSize(400, 200)) + margins);
    }
    show();
    raise();
    // Fitted to the window; a picture too large to read that way is shown as small as reads, around
    // the procedure it is of.
    SetZoom(std::max(std::min(WholeZoom(), 1.0), kReadableZoom));
    CentreOnProcedure();
    emit GraphShown();
}

qreal frmCallGraph::WholeZoom() const
{
    const QSizeF picture = mScene->sceneRect().size();
    if (picture.isEmpty())
        return 1.0;
    // The room without scroll bars, which a picture that fits does not need, less the pixel the
    // view may round the picture's size up by.
    const QSizeF room = QSizeF(mView->maximumViewportSize()) - QSizeF(1, 1);
    return std::min(room.width() / picture.width(), room.height() / picture.height());
}

void frmCallGraph::SetZoom(qreal zoom, QPointF anchor)
{
    zoom = std::clamp(zoom, kLeastZoom, kMostZoom);
    if (anchor.x() < 0 || anchor.y() < 0)
        anchor = QRectF(mView->viewport()->rect()).center();
    // The point of the picture under the anchor stays under it.
    const QPointF held = mView->viewportTransform().inverted().map(anchor);
    mZoom = zoom;
    // A picture that fits has no scroll bars. Said here, they go at once, where the view would
    // take them away only on its next turn of the event loop.
    const QSizeF shown = mScene->sceneRect().size() * zoom;
    const QSize room = mView->maximumViewportSize();
    const Qt::ScrollBarPolicy bars = shown.width() <= room.width() && shown.height() <= room.height()
                                         ? Qt::ScrollBarAlwaysOff
                                         : Qt::ScrollBarAsNeeded;
    mView->setHorizontalScrollBarPolicy(bars);
    mView->setVerticalScrollBarPolicy(bars);
    mView->setTransform(QTransform::fromScale(zoom, zoom));
    const QPointF moved = mView->viewportTransform().map(held) - anchor;
    mView->horizontalScrollBar()->setValue(mView->horizontalScrollBar()->value() + qRound(moved.x()));
    mView->verticalScrollBar()->setValue(mView->verticalScrollBar()->value() + qRound(moved.y()));
    actZoomIn->setEnabled(mZoom < kMostZoom);
    actZoomOut->setEnabled(mZoom > kLeastZoom);
    mView->viewport()->update();
    ShowTitle();
}

void frmCallGraph::ShowWhole()
{
    SetZoom(std::min(WholeZoom(), 1.0));
}

void frmCallGraph::CentreOnProcedure()
{
    for (const CallGraphBox &box : mGraph.Boxes()) {
        if (box.procedure != mProcedure)
            continue;
        const QPointF moved = BoxRect(box.id).center() - QRectF(mView->viewport()->rect()).center();
        mView->horizontalScrollBar()->setValue(mView->horizontalScrollBar()->value() + qRound(moved.x()));
        mView->verticalScrollBar()->setValue(mView->verticalScrollBar()->value() + qRound(moved.y()));
        return;
    }
}

bool frmCallGraph::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+wheel zooms around the pointer; the wheel alone scrolls as ever.
    // The type first: the view is not followed while it may be going away.
    if (event->type() == QEvent::Wheel && watched == mView->viewport()) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (const int steps = wheel->angleDelta().y(); steps != 0)
                SetZoom(mZoom * std::pow(kZoomStep, steps / 120.0), wheel->position());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QStringList frmCallGraph::BoxIds() const
{
    return mBoxIds;
}

QRectF frmCallGraph::BoxRect(const QString &id) const
{
    const int box = mDrawing.IndexOf(id);
    if (box < 0)
        return QRectF();
    return mView->viewportTransform().mapRect(InScene(mDrawing.boxes[static_cast<std::size_t>(box)].rect));
}

QRectF frmCallGraph::PictureRect() const
{
    return mView->viewportTransform().mapRect(mScene->sceneRect());
}

void frmCallGraph::Clicked(const QPointF &at)
{
    for (const QString &id : mBoxIds) {
        const int procedure = CallGraph::ProcedureOfId(id);
        if (procedure >= 0 && BoxRect(id).contains(at)) {
            mMarked = id;
            mView->viewport()->update();
            emit ProcedureChosen(procedure);
            return;
        }
    }
}

QString frmCallGraph::SaveAs(const QString &path) const
{
    if (mSvg.isEmpty())
        return tr("図がありません");
    const QString extension = QFileInfo(path).suffix().toLower();
    const QStringList projectFiles = mProject ? mProject->sourceFiles : QStringList();
    if (extension == QLatin1String("png")) {
        // Twice the window's size, for print; the mark is the window's, not the picture's.
        const QRectF picture = mScene->sceneRect();
        QImage image((picture.size() * 2).toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        mScene->render(&painter, QRectF(image.rect()), picture);
        painter.end();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.flush() || !file.commit())
            return file.errorString();
        return QString();
    }
    if (extension != QLatin1String("svg") && extension != QLatin1String("dot"))
        return tr("拡張子は svg、png、dot のどれかにしてください: %1").arg(path);
    const QString text = extension == QLatin1String("svg") ? QString::fromUtf8(mSvg) : mDot;
    const ReportResult result = ReportFile::SaveText(
        path, extension, {projectFiles, nullptr, ReportFile::Encoding::Utf8}, [&](ReportFile &file) { file << text; });
    return result.Written() ? QString() : result.Message();
}

void frmCallGraph::Export()
{
    FileDialogRequest request;
    request.filter = QStringLiteral("SVG(*.svg)|*.svg|PNG(*.png)|*.png|DOT(*.dot)|*.dot");
    request.flags = FileDialogRequest::kOverwritePrompt | FileDialogRequest::kHideReadOnly;
    request.defaultSuffix = QStringLiteral("svg");
    if (mProject && mProcedure >= 0)
        request.fileName = mProject->procedures.At(mProcedure).name + QStringLiteral(".svg");
    if (!mPrompts.ShowFileDialog(this, request, PromptBox::FileDialogMode::Save))
        return;
    if (const QString failure = SaveAs(request.fileName); !failure.isEmpty())
        mPrompts.ShowMessage(this, failure, PromptBox::kOk | PromptBox::kIconExclamation);
}
