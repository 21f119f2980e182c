// The viewer's commands from the keyboard, in more than one style, and copying the report
// so that a word processor keeps its columns.
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>

#include "GuiFixture.h"
#include "TestData.h"

namespace {

class ViewerKeysTest : public GuiFixture {
protected:
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        GuiFixture::TearDown();
    }
    QMenu* printerMenu() { return find<QMenu>("printerMenu"); }
};

TEST_F(ViewerKeysTest, EveryCommandIsReachedFromTheKeyboardInEachStyle) {
    const QString previousStyle = QApplication::style()->name();
    for (const char* style : {"Fusion", "Windows"}) {
        SCOPED_TRACE(style);
        ASSERT_NE(QApplication::setStyle(QString::fromLatin1(style)), nullptr);
        prompts.shown.clear();
        printer.jobs.clear();
        start();
        computeWorkedExample();
        activate(m_viewer);
        resultsEdit()->setFocus();
        const QString report = resultsEdit()->toPlainText();

        // Alt+P opens the menu and types nothing into the report.
        QTest::keyClick(resultsEdit(), Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(printerMenu()->isVisible());
        EXPECT_EQ(resultsEdit()->toPlainText(), report);
        QTest::keyClick(printerMenu(), Qt::Key_Escape);
        EXPECT_FALSE(printerMenu()->isVisible());

        // F10 reaches the menu bar; Return there prints all.
        QTest::keyClick(resultsEdit(), Qt::Key_F10);
        ASSERT_TRUE(printerMenu()->isVisible());
        QTest::keyClick(printerMenu(), Qt::Key_Down);
        QTest::keyClick(printerMenu(), Qt::Key_Return);
        EXPECT_EQ(printer.jobs.size(), 1U);

        // The standard shortcuts, the one in the menu shown there.
        EXPECT_EQ(find<QAction>("printAllAction")->shortcut(), QKeySequence(QKeySequence::Print));
        QTest::keyClick(resultsEdit(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(printer.jobs.size(), 2U);
        EXPECT_EQ(printer.jobs.back(), report.toStdString() + "\n");
        QTest::keyClick(resultsEdit(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(prompts.textsOf(FakePrompts::Kind::SaveDialog).size(), 1U);
        EXPECT_EQ(resultsEdit()->toPlainText(), report);
    }
    QApplication::setStyle(previousStyle);
}

// Copied, the report is plain text and the same lines in a fixed-pitch HTML block, every
// character escaped, so a paste into a word processor keeps the columns: each line whole,
// its leading blanks too, in a span of the fixed-pitch face, which a word processor keeps
// where it gives the block's lines the paragraph's own face.
TEST_F(ViewerKeysTest, CopyGivesPlainTextAndPreformattedHtml) {
    start();
    notesEdit()->setFocus();
    QTest::keyClicks(notesEdit(),
                     QStringLiteral("<b>A & B</b> %1 ") + QString(100, QLatin1Char('w')));
    computeWorkedExample();
    activate(m_viewer);
    resultsEdit()->setFocus();
    QTest::keyClick(resultsEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(resultsEdit(), Qt::Key_C, Qt::ControlModifier);

    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    const QString report = resultsEdit()->toPlainText();
    EXPECT_EQ(copied->text(), report);
    ASSERT_TRUE(copied->hasHtml());
    const QString html = copied->html();
    const qsizetype open = html.indexOf(QStringLiteral("<pre style=\"font-family: '"));
    const qsizetype close = html.indexOf(QStringLiteral("</pre>"));
    ASSERT_GE(open, 0);
    ASSERT_GT(close, open);
    EXPECT_NE(html.indexOf(QStringLiteral("monospace"), open), -1);
    const qsizetype body = html.indexOf(QLatin1Char('>'), open) + 1;
    const QStringList htmlLines = html.mid(body, close - body).split(QLatin1Char('\n'));
    const QStringList lines = report.split(QLatin1Char('\n'));
    ASSERT_EQ(htmlLines.size(), lines.size());
    const QRegularExpression fixedPitchLine(QStringLiteral(
        "^<span style=\"font-family: '[^']+', monospace; font-size: [0-9.]+pt\">(.*)</span>$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch line = fixedPitchLine.match(htmlLines[i]);
        ASSERT_TRUE(line.hasMatch()) << htmlLines[i].toStdString();
        EXPECT_EQ(line.captured(1), lines[i].toHtmlEscaped()) << i;
    }
    EXPECT_TRUE(lines.contains(QString(15, QLatin1Char(' ')) + QString(86, QLatin1Char('w'))))
        << "the notes' second line stands in their column";
    EXPECT_NE(html.indexOf(QStringLiteral("&lt;b&gt;A &amp; B&lt;/b&gt; %1")), -1);
}

}  // namespace
