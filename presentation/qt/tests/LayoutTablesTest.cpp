// The layout tables that the other front ends build their windows from agree
// with the form as Qt itself builds it: a misread form would give those windows
// another geometry, text, font or binding than this one.

#include "Unit1.h"
#include "Unit1Layout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class LayoutTablesTest : public QObject {
    Q_OBJECT

private slots:
    void window()
    {
        TForm1 form;
        form.ensurePolished(); // applies the form's style sheet, which holds its fonts
        QCOMPARE(form.objectName(), QString::fromUtf8(Unit1Layout::Form1.Name));
        QCOMPARE(form.windowTitle(), QString::fromUtf8(Unit1Layout::Form1.Caption));
        const TLayoutRect outer = Unit1Layout::Form1.OuterBounds;
        QCOMPARE(form.property("outerBounds").toRect(),
                 QRect(outer.Left, outer.Top, outer.Width, outer.Height));
        QCOMPARE(form.font().family(), QString::fromUtf8(Unit1Layout::Form1.Font.Face));
        QCOMPARE(form.font().pixelSize(), Unit1Layout::Form1.Font.Height);
        QCOMPARE(form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
                 qsizetype(std::size(Unit1Layout::Controls)));
    }

    void controls_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(Unit1Layout::Controls)); ++i)
            QTest::newRow(Unit1Layout::Controls[i].Name) << i;
    }

    void controls()
    {
        QFETCH(int, index);
        const TControlLayout& layout = Unit1Layout::Controls[index];
        // Built but not yet shown: the labels still have the form's widths.
        TForm1 form;
        form.ensurePolished();
        const auto children = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QWidget* control = children.at(index);
        QCOMPARE(control->objectName(), QString::fromUtf8(layout.Name));
        QCOMPARE(control->geometry(), QRect(layout.Bounds.Left, layout.Bounds.Top,
                                            layout.Bounds.Width, layout.Bounds.Height));
        QCOMPARE(control->property("text").toString(), QString::fromUtf8(layout.Caption));
        QCOMPARE(control->font().family(), QString::fromUtf8(layout.Font.Face));
        QCOMPARE(control->font().pixelSize(), layout.Font.Height);
        QCOMPARE(control->accessibleDescription(), QString::fromUtf8(layout.Description));
        QCOMPARE(control->focusPolicy() != Qt::NoFocus, layout.TabStop);

        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(layout.Class, TControlClass::Label);
            const QString buddy = label->buddy() ? label->buddy()->objectName() : QString();
            QCOMPARE(buddy, QString::fromUtf8(layout.Buddy));
            QCOMPARE(QString::fromUtf8(layout.OnClick), QString());
        } else {
            QCOMPARE(layout.Class, TControlClass::Button);
            QCOMPARE(QString::fromUtf8(layout.Buddy), QString());
            // The table names the handler, and a click runs it: the results appear.
            QVERIFY(form.metaObject()->indexOfSlot(
                        (QByteArray(layout.OnClick) + "()").constData()) >= 0);
            qobject_cast<QPushButton*>(control)->click();
            QCOMPARE(form.Acoords->text(), QStringLiteral("(0.59 , 0.348)"));
        }
    }
};

QTEST_MAIN(LayoutTablesTest)
#include "LayoutTablesTest.moc"
