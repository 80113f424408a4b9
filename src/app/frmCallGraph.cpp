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
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMostDepth = 10;

// The picture shows the SVG at its own size; a click on it goes to the window.
class PictureWidget final : public QWidget {
public:
    explicit PictureWidget(QWidget *parent) : QWidget(parent) {}
    std::function<void(QPainter &)> paint;
    std::function<void(const QPointF &)> click;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (paint)
            paint(painter);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && click)
            click(event->position());
    }
};

} // namespace

frmCallGraph::frmCallGraph(PromptBox &prompts, QWidget *parent)
    : QDialog(parent), mPrompts(prompts), mDepth(CallGraph::kDefaultDepth), mRenderer(std::make_unique<QSvgRenderer>())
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
    bar->addWidget(cmdShallower);
    bar->addWidget(cmdDeeper);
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
    mScroll = new QScrollArea(this);
    auto *picture = new PictureWidget(mScroll);
    picture->setObjectName(QStringLiteral("picGraph"));
    picture->paint = [this](QPainter &painter) {
        if (!mRenderer->isValid())
            return;
        mRenderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(mRenderer->defaultSize()) * mZoom));
        if (const QRectF marked = BoxRect(mMarked); !marked.isEmpty()) {
            QColor fill = palette().color(QPalette::Highlight);
            painter.setPen(QPen(fill, 3));
            fill.setAlpha(60);
            painter.setBrush(fill);
            painter.drawRect(marked.adjusted(-2, -2, 2, 2));
        }
    };
    picture->click = [this](const QPointF &at) { Clicked(at); };
    mPicture = picture;
    mScroll->setWidget(mPicture);
    mScroll->setBackgroundRole(QPalette::Base);
    // A picture smaller than the window stands in its middle.
    mScroll->setAlignment(Qt::AlignCenter);
    mScroll->viewport()->installEventFilter(this);
    layout->addWidget(mScroll, 1);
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
    if (!result.Rendered()) {
        mLayoutError = result.error;
        ShowTitle();
        return;
    }
    ShowPicture(result.svg);
}

void frmCallGraph::OnBudgetPassed()
{
    mLayout->Abandon();
    mTookTooLong = true;
    ShowTitle();
    ShowPicture(LayeredLayout(mGraph).ToSvg());
}

void frmCallGraph::ShowPicture(const QByteArray &svg)
{
    mSvg = svg;
    mRenderer->load(mSvg);
    mMarked.clear();
    if (!isVisible()) {
        // As large as the picture, within most of the screen.
        const QSize room = screen() ? screen()->availableSize() * 0.8 : QSize(1000, 700);
        const QSize margins = size() - mScroll->viewport()->size();
        resize(mRenderer->defaultSize().boundedTo(room - margins).expandedTo(QSize(400, 200)) + margins);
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
    const QSizeF picture = mRenderer->isValid() ? QSizeF(mRenderer->defaultSize()) : QSizeF();
    if (picture.isEmpty())
        return 1.0;
    // The room without scroll bars, which a picture that fits does not need.
    const QSize room = mScroll->maximumViewportSize();
    return std::min(room.width() / picture.width(), room.height() / picture.height());
}

void frmCallGraph::SetZoom(qreal zoom, QPointF anchor)
{
    zoom = std::clamp(zoom, kLeastZoom, kMostZoom);
    QWidget *viewport = mScroll->viewport();
    if (anchor.x() < 0 || anchor.y() < 0)
        anchor = QRectF(viewport->rect()).center();
    // The point of the picture under the anchor stays under it.
    const QPointF held = (anchor - QPointF(mPicture->pos())) / mZoom;
    mZoom = zoom;
    const QSizeF size = mRenderer->isValid() ? QSizeF(mRenderer->defaultSize()) * zoom : QSizeF(1, 1);
    mPicture->resize(std::max(1, static_cast<int>(std::floor(size.width()))),
                     std::max(1, static_cast<int>(std::floor(size.height()))));
    mScroll->horizontalScrollBar()->setValue(qRound(held.x() * zoom - anchor.x()));
    mScroll->verticalScrollBar()->setValue(qRound(held.y() * zoom - anchor.y()));
    actZoomIn->setEnabled(mZoom < kMostZoom);
    actZoomOut->setEnabled(mZoom > kLeastZoom);
    mPicture->update();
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
        const QPointF centre = BoxRect(box.id).center();
        const QSize viewport = mScroll->viewport()->size();
        mScroll->horizontalScrollBar()->setValue(qRound(centre.x() - viewport.width() / 2.0));
        mScroll->verticalScrollBar()->setValue(qRound(centre.y() - viewport.height() / 2.0));
        return;
    }
}

bool frmCallGraph::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+wheel zooms around the pointer; the wheel alone scrolls as ever.
    // The type first: the scroll area is not followed while it may be going away.
    if (event->type() == QEvent::Wheel && watched == mScroll->viewport()) {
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
    if (!mRenderer->isValid() || !mRenderer->elementExists(id))
        return QRectF();
    // From the element's own coordinates to the picture's pixels.
    const QRectF inUserSpace = mRenderer->transformForElement(id).mapRect(mRenderer->boundsOnElement(id));
    const QRectF view = mRenderer->viewBoxF();
    const QSizeF size = mRenderer->defaultSize();
    const qreal sx = view.width() > 0 ? size.width() / view.width() : 1;
    const qreal sy = view.height() > 0 ? size.height() / view.height() : 1;
    return QRectF((inUserSpace.x() - view.x()) * sx * mZoom, (inUserSpace.y() - view.y()) * sy * mZoom,
                  inUserSpace.width() * sx * mZoom, inUserSpace.height() * sy * mZoom);
}

void frmCallGraph::Clicked(const QPointF &at)
{
    for (const QString &id : mBoxIds) {
        const int procedure = CallGraph::ProcedureOfId(id);
        if (procedure >= 0 && BoxRect(id).contains(at)) {
            mMarked = id;
            mPicture->update();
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
        QImage image(mRenderer->defaultSize() * 2, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        mRenderer->render(&painter);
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
