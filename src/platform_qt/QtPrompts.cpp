#include "platform_qt/QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "platform_qt/DesignedSize.h"

namespace {

// A message box fixes its size to its text whenever it is shown or laid out again. A Wayland
// compositor may still maximise it or make it fullscreen by its own keys, and a box that then
// keeps its size breaks the protocol, which ends the program: there it takes any size from
// its own up.
class MessageBox : public QMessageBox {
    Q_OBJECT

public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        const QSize anySize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (m_anySize && maximumSize() != anySize) {
            setMaximumSize(anySize);
        }
        return handled;
    }

private:
    bool m_anySize = SizeRuleOfDisplay() == SizeRule::AtLeast;
};

}  // namespace

QString QtPrompts::BoxText(const std::string& message) {
    QString text = QString::fromStdString(message);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void QtPrompts::Warning(const std::string& message) {
    MessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), BoxText(message),
                   QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtPrompts::Confirm(const std::string& message) {
    MessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), BoxText(message),
                   QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    return box.exec() == QMessageBox::Yes;
}

void QtPrompts::Beep() {
    QApplication::beep();
}

std::optional<std::string> QtPrompts::ChooseSaveFileName(const std::string& proposedName,
                                                         const std::string& filter) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromStdString(filter));
    // A name typed without an extension takes that of a chosen PDF filter, so that the
    // document is saved as what the user picked.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
            dialog.setDefaultSuffix(chosen.contains(QStringLiteral("*.pdf")) ? QStringLiteral("pdf")
                                                                             : QString());
        });
    dialog.selectFile(QString::fromStdString(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

void QtPrompts::ShowErrorBox(const std::string& message) {
    MessageBox box(QMessageBox::Critical, QApplication::applicationName(), BoxText(message),
                   QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

#include "QtPrompts.moc"
