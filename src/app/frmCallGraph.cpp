#include "app/frmCallGraph.h"

#include "graph/GraphLayoutJob.h"
#include "graph/LayeredLayout.h"
#include "load/LoadedProject.h"
#include "report/ReportFile.h"
#include "widgets/FileDialogRequest.h"
#include "widgets/PromptBox.h"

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
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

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
    bar->addWidget(cmdSave);
    layout->addLayout(bar);
    mScroll = new QScrollArea(this);
    auto *picture = new PictureWidget(mScroll);
    picture->setObjectName(QStringLiteral("picGraph"));
    picture->paint = [this](QPainter &painter) {
        if (mRenderer->isValid())
            mRenderer->render(&painter, QRectF(QPointF(0, 0), mRenderer->defaultSize()));
    };
    picture->click = [this](const QPointF &at) { Clicked(at); };
    mPicture = picture;
    mScroll->setWidget(mPicture);
    mScroll->setBackgroundRole(QPalette::Base);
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
    cmdSave->setText(tr("保存..."));
    cmdSave->setToolTip(tr("SVG、PNG、DOT で保存します"));
    ShowTitle();
}

void frmCallGraph::ShowTitle()
{
    if (!mProject || mProcedure < 0 || mProcedure >= mProject->procedures.Count())
        return;
    QString title = tr("%1  (%2段、%3個)").arg(mProject->procedures.At(mProcedure).key).arg(mDepth).arg(mBoxIds.size());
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
    mPicture->resize(mRenderer->defaultSize());
    mPicture->update();
    if (!isVisible()) {
        // As large as the picture, within most of the screen.
        const QSize room = screen() ? screen()->availableSize() * 0.8 : QSize(1000, 700);
        const QSize margins = size() - mScroll->viewport()->size();
        resize(mRenderer->defaultSize().boundedTo(room - margins).expandedTo(QSize(400, 200)) + margins);
    }
    show();
    raise();
    emit GraphShown();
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
    return QRectF((inUserSpace.x() - view.x()) * sx, (inUserSpace.y() - view.y()) * sy, inUserSpace.width() * sx,
                  inUserSpace.height() * sy);
}

void frmCallGraph::Clicked(const QPointF &at)
{
    for (const QString &id : mBoxIds) {
        const int procedure = CallGraph::ProcedureOfId(id);
        if (procedure >= 0 && BoxRect(id).contains(at)) {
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
