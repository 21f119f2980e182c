// The floor for a window that shows text: the smallest Qt Widgets program with the same
// kinds of text widgets as the worksheet, a label and a plain text box, in a window of
// the worksheet's size.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Text floor window"));
    window.setFixedSize(792, 573);
    auto* label = new QLabel(QStringLiteral("User's Notes:"), &window);
    label->setGeometry(12, 110, 92, 16);
    auto* text = new QPlainTextEdit(&window);
    text->setGeometry(12, 7, 768, 94);
    text->setPlainText(
        QStringLiteral("A plain text box with a paragraph of text in it, wrapped "
                       "at the width of the box, as a description shows."));
    window.show();
    return QApplication::exec();
}
