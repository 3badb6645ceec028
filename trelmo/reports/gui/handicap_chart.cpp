#include "reports/gui/handicap_chart.h"

#include <QBuffer>
#include <QFileDialog>
#include <QPushButton>

#include "league/atomic_file.h"
#include "reports/gui/handicap_chart_view.h"
#include "reports/gui/select_player.h"
#include "ui_HandicapChart.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

HandicapChartForm::~HandicapChartForm() = default;

HandicapChartForm::HandicapChartForm(App& app, HandicapHistory history)
    : ui_(std::make_unique<Ui::HandicapChart>()), app_(app) {
    Ui::HandicapChart& ui = *ui_;
    ui.setupUi(this);
    setCancelButton(ui.Command2);
    setDefault(ui.Command2);
    const std::string name = history.name;
    ui.Chart1->setHistory(std::move(history));
    pickFile = [this, name] {
        const QString suggested = toQ(app_.league.dataDir + name + " handicap.png");
        return QFileDialog::getSaveFileName(this, u"Save chart as PNG"_s, suggested, u"PNG image (*.png)"_s);
    };
    connect(ui.Command1, &QPushButton::clicked, this, [this] {
        const QString path = pickFile ? pickFile() : QString();
        if (!path.isEmpty()) saveAs(fromQ(path));
    });
    connect(ui.Command2, &QPushButton::clicked, this, [this] { app_.dialogs.accept(); });
}

bool HandicapChartForm::saveAs(const std::string& path) {
    // Made whole in memory, then written by the one safe write, so that an
    // earlier image at that name stays as it was on any failure.
    const QImage image = ui_->Chart1->image(QSize(1000, 600));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    const QByteArray& bytes = png.data();
    if (!image.save(&png, "PNG") ||
        writeFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) != 0) {
        app_.messages().show(
            {"The chart could not be saved as " + path + ".", "Error", Icon::exclamation, Buttons::ok});
        return false;
    }
    return true;
}

void showHandicapChart(App& app) {
    const PlayerChoice choice = choosePlayer(app, u"Handicap chart for player"_s, false);
    if (choice.player <= 0) return;
    HandicapChartForm form(app, handicapHistory(app.league, choice.player));
    form.showCentred();
    waitForDialog(app.dialogs);
    app.dialogs.dialogCancelled = false;
    form.close();
}

}  // namespace scorvale::gui
