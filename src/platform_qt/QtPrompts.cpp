/*
 * Shows each prompt as a modal box or file dialog on the application's active window and returns
 * once the user has closed it. The message boxes share one helper, and their text first has its
 * line breaks made uniform. The file dialogs turn the user's choice into an optional path, empty
 * when the dialog was cancelled. Strings cross between std::string and QString as UTF-8 in both
 * directions.
 */
#include "platform_qt/QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "platform_qt/MessageBox.h"

namespace {

// A modal box on the active window, framed as this display frames boxes; the button pressed.
QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons) {
    // Null when none of the application's windows is active: the box then has no parent, and the
    // framing is chosen from that same null.
    QWidget* parent = QApplication::activeWindow();
    MessageBox box(icon, title, text, buttons, parent, boxFramingFor(parent));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QString QtPrompts::boxText(const std::string& message) {
    QString text = QString::fromStdString(message);
    // The pair goes first: were lone carriage returns replaced before it, "a\r\nb" would become
    // "a\n\nb" and show an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void QtPrompts::warning(const std::string& message) {
    showBox(QMessageBox::Warning, QStringLiteral("Warning"), boxText(message), QMessageBox::Ok);
}

bool QtPrompts::confirm(const std::string& message) {
    // Only Yes confirms; closing the box with Escape counts as No.
    return showBox(QMessageBox::Question, QStringLiteral("Confirm"), boxText(message),
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtPrompts::beep() {
    QApplication::beep();
}

std::optional<std::string> QtPrompts::chooseSaveFileName(const std::string& proposedName,
                                                         const std::string& filter) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromStdString(filter));
    // A name typed without an extension takes that of a chosen PDF filter, so that the
    // document is saved as what the user picked.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
            // With a PDF filter chosen, "report" becomes "report.pdf"; for other filters the empty
            // suffix clears an earlier one, so the name stays as typed.
            dialog.setDefaultSuffix(chosen.contains(QStringLiteral("*.pdf")) ? QStringLiteral("pdf")
                                                                             : QString());
        });
    dialog.selectFile(QString::fromStdString(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<std::string> QtPrompts::chooseOpenFileName(const std::string& title,
                                                         const std::string& startPath,
                                                         const std::string& filter,
                                                         const std::vector<std::string>& places) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromStdString(filter));
    // setSidebarUrls replaces the whole list, so the present entries are taken as its start.
    QList<QUrl> sidebar = dialog.sidebarUrls();
    for (const std::string& place : places) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(place));
        // The list grows as the loop runs, so a place named twice is added once; one that is no
        // existing folder is left out.
        if (!sidebar.contains(url) && QFileInfo(url.toLocalFile()).isDir()) {
            sidebar.append(url);
        }
    }
    dialog.setSidebarUrls(sidebar);
    const QFileInfo start(QString::fromStdString(startPath));
    // An existing folder is opened itself; for anything else, such as "/data/a.txt", the dialog
    // opens "/data" with "a.txt" selected.
    if (start.isDir()) {
        dialog.setDirectory(start.absoluteFilePath());
    } else {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

void QtPrompts::showErrorBox(const std::string& message) {
    showBox(QMessageBox::Critical, QApplication::applicationName(), boxText(message),
            QMessageBox::Ok);
}
