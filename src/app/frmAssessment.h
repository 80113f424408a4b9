#pragma once

#include "analysis/Assessment.h"
#include "project/ViewSwitches.h"

#include <QDialog>

#include <memory>
#include <vector>

class ProcedureList;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "プロジェクトの概要": the assessment of the project shown (analysis/Assessment.h) in a window of
// its own beside the main window: one tab per table, and bar charts where a picture says more than
// a table, over a line that says which reading of calls the figures come from. A row with a place
// leads there (PlaceChosen): a click or Enter on it. It is a window of its own, not kept above the
// main window, so that the main window can come forward over it to show the place.
class frmAssessment final : public QDialog {
    Q_OBJECT

public:
    explicit frmAssessment(QWidget *parent = nullptr);

    // Shows the assessment of a load (null: none, the tables empty), read by the reading of calls
    // given. procedures and metrics are the load's and must outlive their use here, until the next
    // call.
    void SetAssessment(std::shared_ptr<const Assessment> assessment, const ProcedureList *procedures,
                       const std::vector<ProcedureMetrics> *metrics, CallReading reading);
    // Opens at the size it wants, within the room of the screen it is on.
    void FitToScreen();

signals:
    void PlaceChosen(const AssessmentPlace &place);

protected:
    void changeEvent(QEvent *event) override;

private:
    // Every tab anew from the assessment, in the language installed now.
    void Fill();
    // A tab of a table; the numeric columns are aligned to the right.
    QTreeWidget *AddTable(const char *objectName, const char *title, const QStringList &headings,
                          const QList<int> &numeric = {});
    QTreeWidgetItem *AddRow(QTreeWidget *table, QTreeWidgetItem *parent, const QStringList &cells,
                            const AssessmentPlace *place = nullptr);
    void AddCharts();
    QString PlaceText(const AssessmentPlace &place) const;

    QLabel *mReading = nullptr;
    QTabWidget *mTabs = nullptr;
    CallReading mCallReading = CallReading::Text;
    std::shared_ptr<const Assessment> mAssessment;
    const ProcedureList *mProcedures = nullptr;
    const std::vector<ProcedureMetrics> *mMetrics = nullptr;
    // The place of each row that has one, by the number its item holds.
    std::vector<AssessmentPlace> mPlaces;
};
