// Another application's content for the soak test to paste and drop: the clipboard and the
// selection hold what it offers for as long as it runs (ending it empties them), and a press
// on its window, painted in one colour the soak finds it by, starts a drag of the same.
//   soak_clipboard_source text|huge-text|huge-lines|image|html
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cstdio>

namespace {

constexpr int HugeLength = 1 << 20;  // characters: a megabyte pasted at once

QMimeData* content(const QString& kind) {
    auto* data = new QMimeData;
    if (kind == QStringLiteral("image")) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        data->setImageData(image);
    } else if (kind == QStringLiteral("huge-text")) {
        data->setText(QString(HugeLength, QLatin1Char('7')));  // one unbroken word
    } else if (kind == QStringLiteral("huge-lines")) {
        data->setText(
            QStringLiteral("100\t85 115,70\r\n\u00e9\u2028\U0001F600 ").repeated(HugeLength / 16));
    } else if (kind == QStringLiteral("html")) {
        data->setHtml(QStringLiteral("<table><tr><td>100</td><td><b>85</b></td></tr></table>"));
        data->setText(QStringLiteral("100 85"));
    } else {
        data->setText(QStringLiteral("-12.5"));
    }
    return data;
}

class Source : public QWidget {
public:
    explicit Source(QString kind) : m_kind(std::move(kind)) {
        setWindowTitle(QStringLiteral("Clipboard source"));
        setFixedSize(96, 64);
        setWindowFlag(Qt::WindowStaysOnTopHint);
    }

    void offer() {
        QApplication::clipboard()->setMimeData(content(m_kind), QClipboard::Clipboard);
        if (QApplication::clipboard()->supportsSelection()) {
            QApplication::clipboard()->setMimeData(content(m_kind), QClipboard::Selection);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0xff, 0x00, 0xff));
    }

    // A press is the user's own input, which a Wayland compositor asks of a client that
    // takes the selection.
    void mousePressEvent(QMouseEvent*) override {
        offer();
        auto* drag = new QDrag(this);
        drag->setMimeData(content(m_kind));
        drag->exec(Qt::CopyAction | Qt::MoveAction);
    }

private:
    QString m_kind;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("text");
    Source source(kind);
    source.show();
    source.offer();
    std::puts("offering");
    std::fflush(stdout);
    return QApplication::exec();
}
