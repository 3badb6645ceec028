// Backing up league files to another drive or directory, and retrieving
// them, through the form BackupForm and the progress list.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <memory>

#include "league/file_system.h"
#include "league/text_compare.h"
#include "maintenance/backup.h"
#include "maintenance/gui/maintenance_forms.h"
#include "maintenance/gui/maintenance_state.h"
#include "ui_BackupForm.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int pathRole = Qt::UserRole;

// The drives to offer: the mounted file systems a user keeps files on (on
// Windows the drive letters).
QStringList drives() {
    QStringList roots;
#ifdef _WIN32
    for (const QFileInfo& d : QDir::drives()) roots << QDir::toNativeSeparators(d.absolutePath());
#else
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        const QString root = v.rootPath();
        const QByteArray type = v.fileSystemType();
        // The kernel's own file systems hold no user files.
        if (root.startsWith(u"/proc"_s) || root.startsWith(u"/sys"_s) || root.startsWith(u"/dev"_s) ||
            (root.startsWith(u"/run"_s) && !root.startsWith(u"/run/media"_s)) || type == "proc" || type == "sysfs" ||
            type == "devpts" || type == "cgroup" || type == "cgroup2" || type == "squashfs") {
            continue;
        }
        if (!roots.contains(root)) roots << root;
    }
    if (!roots.contains(u"/"_s)) roots.prepend(u"/"_s);
    roots.sort();
#endif
    return roots;
}

class BackupForm : public Form {
public:
    BackupForm(const App& app, BackupMode mode) : ui_(std::make_unique<Ui::BackupForm>()), mode_(mode) {
        ui_->setupUi(this);
        setCancelButton(ui_->Command2);
        setDefault(ui_->Command1);
        if (mode == BackupMode::retrieve) ui_->Label1->setText(u"Select location to copy files from"_s);
        ui_->lblFound->hide();

        ui_->Drive1->addItems(drives());
        const QString dataRoot = QStorageInfo(toQ(app.league.dataDir)).rootPath();
        const int start = ui_->Drive1->findText(QDir::toNativeSeparators(dataRoot));
        ui_->Drive1->setCurrentIndex(start >= 0 ? start : 0);
        connect(ui_->Drive1, &QComboBox::currentTextChanged, this, [this](const QString& root) { setDirectory(root); });
        // A double click (or Enter) opens the entry.
        connect(ui_->Dir1, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* item) { setDirectory(item->data(pathRole).toString()); });
        ui_->Dir1->installEventFilter(this);
        // Start where the league files are (or at home), not at the root
        // among the system's folders.
        QString startDir = toQ(app.league.dataDir);
        if (startDir.isEmpty() || !QDir(startDir).exists()) startDir = QDir::homePath();
        setDirectory(startDir);
        if (directory_.isEmpty()) setDirectory(ui_->Drive1->currentText());
    }

    // The directory list shows the path's directories down from the root,
    // then the directories inside it; Text1 and "Files found" follow.
    void setDirectory(const QString& path) {
        QDir dir(path);
        if (!dir.exists()) return;
        directory_ = QDir::cleanPath(dir.absolutePath());
        ui_->Dir1->clear();
        QStringList chain;
        for (QDir up(directory_);;) {
            chain.prepend(up.absolutePath());
            if (up.isRoot() || !up.cdUp()) break;
        }
        const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
        const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
        int depth = 0;
        for (const QString& p : chain) {
            const QString name = QDir(p).isRoot() ? QDir::toNativeSeparators(p) : QDir(p).dirName();
            auto* item = new QListWidgetItem(openIcon, QString(depth * 2, u' ') + name, ui_->Dir1);
            item->setData(pathRole, p);
            ++depth;
        }
        ui_->Dir1->setCurrentRow(ui_->Dir1->count() - 1);
        const QStringList subdirs =
            QDir(directory_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString& s : subdirs) {
            auto* item = new QListWidgetItem(closedIcon, QString(depth * 2, u' ') + s, ui_->Dir1);
            item->setData(pathRole, QDir(directory_).filePath(s));
        }
        const std::string location = withTrailingSeparator(fromQ(QDir::toNativeSeparators(directory_)));
        ui_->Text1->setText(toQ(location));
        ui_->lblFound->setVisible(mode_ == BackupMode::retrieve && leagueFilesAt(location));
    }

    // The place typed or picked, with its separator at the end.
    std::string location() const { return withTrailingSeparator(fromQ(ui_->Text1->text())); }
    QPushButton* okButton() const { return ui_->Command1; }
    QPushButton* cancelButton() const { return ui_->Command2; }
    void focusDirectories() const { ui_->Dir1->setFocus(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Enter in the directory list opens the entry rather than copying.
        if (watched == ui_->Dir1 && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ui_->Dir1->currentItem() != nullptr) {
                setDirectory(ui_->Dir1->currentItem()->data(pathRole).toString());
                return true;
            }
        }
        return Form::eventFilter(watched, event);
    }

private:
    std::unique_ptr<Ui::BackupForm> ui_;
    BackupMode mode_;
    QString directory_;
};

void closeBackupForm(App& app, BackupForm* form) {
    unload(form);
    if (app.mainMenu != nullptr) app.mainMenu->show();
}

// "&Ok": copies, shows every step in the progress list, and closes the form
// once the list is closed. False (form still open) when retrieving from a
// place without league files.
bool runCopy(App& app, BackupForm* form, BackupMode mode) {
    const std::string location = form->location();
    if (mode == BackupMode::retrieve && !leagueFilesAt(location)) {
        app.messages().show({noLeagueFilesText, "Error", Icon::question, Buttons::ok});
        return false;
    }
    CopyResult result;
    {
        ProgressForm progress(app.dialogs);
        progress.showCentred();
        result = copyLeagueFiles(mode, location, app.league.dataDir, [&progress](const std::string& line) {
            progress.addLine(toQ(line));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        progress.closeButton()->setFocus();
        waitForDialog(app.dialogs);
        progress.hide();
    }
    if (!result.failures.empty()) app.messages().show(copyFailureMessage(mode, result.failures, result.pending));
    // The open league's files were replaced: its data in memory are the old
    // ones, and the next save would write them back over the retrieved files.
    if (mode == BackupMode::retrieve && !app.league.leagueName.empty()) {
        for (const std::string& name : result.copied) {
            if (equalsIgnoringAsciiCase(name, app.league.leagueName)) {
                loadLeague(app);
                if (app.showLeagueName) app.showLeagueName();
                break;
            }
        }
    }
    return true;
}

}  // namespace

void showBackupForm(App& app, BackupMode m) {
    auto* form = new BackupForm(app, m);
    QObject::connect(form->okButton(), &QPushButton::clicked, form, [&app, form, m] {
        if (runCopy(app, form, m)) closeBackupForm(app, form);
    });
    QObject::connect(form->cancelButton(), &QPushButton::clicked, form, [&app, form] { closeBackupForm(app, form); });
    form->showCentred();
    form->focusDirectories();
}

}  // namespace scorvale::gui
