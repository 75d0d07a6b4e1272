// The main window on a real X server or Wayland compositor: its controls as the
// form lays them out, GO by pointer and keyboard, its outer bounds as the X
// server sees them or its client area on Wayland, and what each press asks a
// screen reader to say.

#include "Accessibility.h"
#include "DecimalSeparator.h"
#include "FormBehaviour.h"
#include "SeparatorGuard.h"
#include "Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <optional>

namespace {

const QString kAText = QStringLiteral("(0.59 , 0.348)");
const QString kBText = QStringLiteral("(1.41 , -0.348)");
const QString kDistanceText = QStringLiteral("1.076");
const QString kAnnouncement =
    QStringLiteral("A (0.59 , 0.348), B (1.41 , -0.348), shortest distance 1.076");

// What the window asks a screen reader to say while a test listens.
QStringList announced;

void CollectAnnouncements(QAccessibleEvent* event)
{
    const QString message = AnnouncedMessage(*event);
    if (!message.isEmpty())
        announced << message;
}

// Listens for announcements instead of the platform while it lives.
class AnnouncementListener {
public:
    AnnouncementListener() : previous_(QAccessible::installUpdateHandler(CollectAnnouncements))
    {
        announced.clear();
    }
    ~AnnouncementListener() { QAccessible::installUpdateHandler(previous_); }
    AnnouncementListener(const AnnouncementListener&) = delete;
    AnnouncementListener& operator=(const AnnouncementListener&) = delete;

private:
    QAccessible::UpdateHandler previous_;
};

template <typename T> std::unique_ptr<T, decltype(&std::free)> Owned(T* reply)
{
    return {reply, &std::free};
}

// A window property of 32-bit items, empty where the window has none.
QList<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, const char* name,
                              xcb_atom_t type)
{
    const auto atom = Owned(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    if (!atom)
        return {};
    const auto property = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom->atom, type, 0, 16), nullptr));
    if (!property || property->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    return QList<std::uint32_t>(items, items + property->value_len);
}

// The frame's extents that the window manager publishes for `window`, if it
// publishes them.
std::optional<QMargins> PublishedFrameExtents(xcb_connection_t* connection, xcb_window_t window)
{
    const QList<std::uint32_t> extents =
        Property(connection, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (extents.size() != 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                    static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

// Whether a window manager runs: an EWMH one names itself on the root window.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root)
{
    return !Property(connection, root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).isEmpty();
}

// The window's outer bounds as the X server has them. Where the window manager
// publishes the frame's extents, the client area in screen coordinates grown
// by them: the frame window itself may be larger, as mutter's holds invisible
// borders to grab for resizing. Elsewhere the child of the root window that
// holds the window: the frame, or with no window manager the window itself.
QRect OuterBoundsOnScreen(const QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    const auto client = static_cast<xcb_window_t>(window.winId());
    const auto geometry = [&](xcb_window_t id) {
        return Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    };
    if (const std::optional<QMargins> extents = PublishedFrameExtents(connection, client)) {
        const auto size = geometry(client);
        if (!size)
            return {};
        const auto origin = Owned(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, client, size->root, 0, 0), nullptr));
        if (!origin)
            return {};
        return QRect(origin->dst_x, origin->dst_y, size->width, size->height) + *extents;
    }
    // A window manager that has not yet published the frame may not have
    // framed the window yet: its bounds are not known.
    if (WindowManagerRuns(connection,
                          xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root))
        return {};
    xcb_window_t top = client;
    for (;;) {
        const auto tree =
            Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, top), nullptr));
        if (!tree || tree->parent == tree->root)
            break;
        top = tree->parent;
    }
    const auto frame = geometry(top);
    if (!frame)
        return {};
    const int border = 2 * frame->border_width;
    return {frame->x, frame->y, frame->width + border, frame->height + border};
}

// Whether the window manager has let go of `window` after it was hidden: it
// marks that in WM_STATE (withdrawn, or no state at all); so does a window
// never managed.
bool Withdrawn(const QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QList<std::uint32_t> state =
        Property(x11->connection(), static_cast<xcb_window_t>(window.winId()), "WM_STATE",
                 XCB_GET_PROPERTY_TYPE_ANY);
    return state.isEmpty() || state[0] == 0; // WithdrawnState
}

// Bytes of heap in use. Under AddressSanitizer this reads zero and its leak
// checker stands in.
std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// How long a window test waits for the display server, the window manager or
// the accessibility bus. Each wait ends as soon as its condition holds, so
// the length only matters on a loaded machine, where it must be generous.
constexpr int kPatienceMs = 30'000;

// Lets the event loop run until `done` holds or the patience runs out; the
// caller then checks, which reports what differs. (Newer Qt's QTRY_ macros
// trip -Wconversion in their own expansion.)
template <typename Predicate> void WaitUntil(Predicate done)
{
    [[maybe_unused]] const bool held = QTest::qWaitFor(done, kPatienceMs);
}

int TextWidth(const QLabel& label)
{
    return QFontMetrics(label.font()).horizontalAdvance(label.text());
}

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Whether a window has been sent an update request since this was made.
class UpdateRequestSeen : public QObject {
public:
    explicit UpdateRequestSeen(QWindow& window) : window_(window) { window.installEventFilter(this); }
    ~UpdateRequestSeen() override { window_.removeEventFilter(this); }
    UpdateRequestSeen(const UpdateRequestSeen&) = delete;
    UpdateRequestSeen& operator=(const UpdateRequestSeen&) = delete;

    bool seen = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        seen = seen || event->type() == QEvent::UpdateRequest;
        return QObject::eventFilter(object, event);
    }

private:
    QWindow& window_;
};

} // namespace

class Unit1Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

    void ShowAndActivate()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get(), kPatienceMs));
        if (OnWayland()) {
            // A client cannot take the focus there: the compositor gives a new
            // window the keyboard focus by its own rules, as it would a user's.
            WaitUntil([&] { return QGuiApplication::focusWindow() == form->windowHandle(); });
            QCOMPARE(QGuiApplication::focusWindow(), form->windowHandle());
            return;
        }
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get(), kPatienceMs));
    }

    void ExpectResults()
    {
        QCOMPARE(form->Acoords->text(), kAText);
        QCOMPARE(form->Bcoords->text(), kBText);
        QCOMPARE(form->ABlabel->text(), kDistanceText);
    }

private slots:
    void initTestCase() { InitializeFormSupport(); }

    void init()
    {
        // A binding that fails to resolve only warns; make it fail the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect")));
        form = std::make_unique<TForm1>();
    }

    void cleanup()
    {
        // A window manager may still be acting on the window: Qt makes the
        // window that carries its user time when the window is first
        // activated, and mutter's handling of that change, which it does not
        // guard against the window's end, makes it exit on the X error when
        // the window is destroyed meanwhile. It handles its events in order,
        // so once it has withdrawn the hidden window it is done with it.
        if (!OnWayland() && form->isVisible()) {
            form->hide();
            WaitUntil([&] { return Withdrawn(*form); });
            QVERIFY(Withdrawn(*form));
        }
        // Qt 6.4's Wayland client, when a window goes while the compositor has
        // yet to answer its last frame, can destroy that frame's callback on
        // its event thread while the window's teardown here destroys it too,
        // and libwayland aborts ("proxy->refcount > 0", in wl_proxy_destroy
        // from QWaylandWindow::reset). Qt delivers an update request only once
        // the last frame has been answered, and a window with nothing to
        // repaint asks for no new one: after that request it can go.
        if (OnWayland() && form->isVisible()) {
            const UpdateRequestSeen update(*form->windowHandle());
            form->windowHandle()->requestUpdate();
            WaitUntil([&] { return update.seen; });
            QVERIFY(update.seen);
        }
        form.reset();
    }

    // First, before any press: CTest runs this binary once under a locale whose
    // separator is ',' and says so in EXPECT_USER_SEPARATOR.
    void userLocaleSeparatorGivesWayToPoint()
    {
        const char* expected = std::getenv("EXPECT_USER_SEPARATOR");
        if (expected == nullptr)
            QSKIP("needs a user locale named by CTest");
        QCOMPARE(DecimalSeparator(), expected[0]);
        form->Button1->click();
        ExpectResults();
    }

    // The first window this test shows: a window manager frames its first
    // windows more slowly than later ones, and may expose one before it has
    // published the frame (KWin).
    void outerBounds()
    {
        if (OnWayland())
            QSKIP("a Wayland client neither places its window nor knows its frame");
        ShowAndActivate();
        // In screen pixels: at a scale factor of 2 the window is twice as large.
        const qreal scale = form->devicePixelRatioF();
        const QRect design(224, 111, 328, 208);
        const QRect expected(QPoint(qRound(design.x() * scale), qRound(design.y() * scale)),
                             design.size() * scale);
        // The window manager may still be framing the window.
        WaitUntil([&] { return OuterBoundsOnScreen(*form) == expected; });
        QCOMPARE(OuterBoundsOnScreen(*form), expected);
    }

    // Whatever frame a Wayland compositor or Qt's own decoration draws, and
    // whatever margins Qt reports for it, the client area is the design's.
    void clientAreaOnWayland()
    {
        if (!OnWayland())
            QSKIP("on X11 the outer bounds are the design's");
        ShowAndActivate();
        const QMargins frame = form->windowHandle()->frameMargins();
        qInfo("frame margins %d, %d, %d, %d; device pixel ratio %g", frame.left(), frame.top(),
              frame.right(), frame.bottom(), form->devicePixelRatioF());
        QCOMPARE(form->size(), QSize(320, 177));
        QCOMPARE(form->windowHandle()->size(), QSize(320, 177));
        // The compositor's output scale, which Qt follows in device pixels only.
        if (const QByteArray scale = qgetenv("EXPECT_DEVICE_PIXEL_RATIO"); !scale.isEmpty())
            QCOMPARE(form->devicePixelRatioF(), scale.toDouble());
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");

        const QString arial = QStringLiteral("Arial");
        QTest::newRow("Label1") << "Label1" << QRect(16, 16, 34, 16) << "y=x^2" << arial << 13;
        QTest::newRow("Label2") << "Label2" << QRect(16, 48, 57, 16) << "y=-(x-2)^2" << arial << 13;
        QTest::newRow("Label3") << "Label3" << QRect(16, 80, 100, 16) << "shortest distance"
                                << arial << 13;
        QTest::newRow("Label4") << "Label4" << QRect(16, 112, 9, 16) << "A" << arial << 13;
        QTest::newRow("Label5") << "Label5" << QRect(16, 144, 9, 16) << "B" << arial << 13;
        QTest::newRow("Acoords") << "Acoords" << QRect(40, 112, 48, 16) << "Acoords" << arial << 13;
        QTest::newRow("Bcoords") << "Bcoords" << QRect(40, 144, 48, 16) << "Bcoords" << arial << 13;
        QTest::newRow("ABlabel") << "ABlabel" << QRect(144, 80, 45, 16) << "ABlabel" << arial << 13;
        QTest::newRow("Button1") << "Button1" << QRect(232, 16, 75, 25) << "GO"
                                 << QStringLiteral("MS Sans Serif") << 11;
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, bounds);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        ShowAndActivate();

        auto* control = form->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->parentWidget(), form.get());
        QCOMPARE(control->property("text").toString(), text);
        QCOMPARE(control->font().family(), family);
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("Liberation Sans"));

        QCOMPARE(control->pos(), bounds.topLeft());
        QCOMPARE(control->height(), bounds.height());
        QVERIFY2(form->rect().contains(control->geometry()),
                 qPrintable(QStringLiteral("outside the client area %1x%2")
                                .arg(form->width())
                                .arg(form->height())));
        // Labels fit their text; with Liberation Sans that is the design's width.
        QVERIFY2(qAbs(control->width() - bounds.width()) <= 2,
                 qPrintable(QStringLiteral("width %1").arg(control->width())));

        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->width(), label->sizeHint().width());
            QVERIFY(label->width() >= TextWidth(*label)); // nothing clipped
            QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
            QVERIFY(!label->wordWrap());
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        } else {
            QCOMPARE(control->focusPolicy(), Qt::StrongFocus);
            QCOMPARE(form->focusWidget(), control);
        }
    }

    void fieldsFollowTheFormOrder()
    {
        QStringList names;
        for (QObject* child : form->children())
            if (child->isWidgetType())
                names << child->objectName();
        QCOMPARE(names, QStringList({"Label1", "Label2", "Label3", "Label4", "Label5", "Acoords",
                                     "Bcoords", "ABlabel", "Button1"}));
        const QWidget* fields[] = {form->Label1,  form->Label2,  form->Label3,
                                   form->Label4,  form->Label5,  form->Acoords,
                                   form->Bcoords, form->ABlabel, form->Button1};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(fields[i]->objectName(), names[i]);
    }

    void window()
    {
        ShowAndActivate();
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
        QVERIFY(form->isWindow());
        QCOMPARE(form->windowState(), Qt::WindowNoState);
        QVERIFY(!(form->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(form->minimumSize() != form->maximumSize()); // sizeable
        QCOMPARE(form->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(form->font().pixelSize(), 11);
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->role(), QAccessible::Window);
    }

    void backgroundIsTheButtonFace()
    {
        // Many palettes give windows and buttons the same colour; this one does not.
        const QPalette saved = QApplication::palette();
        QPalette distinct = saved;
        distinct.setColor(QPalette::Window, QColor(0xE0, 0xF0, 0xFF));
        distinct.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
        QApplication::setPalette(distinct);
        form = std::make_unique<TForm1>();
        const QImage image = form->grab().toImage();
        QApplication::setPalette(saved);
        // An empty corner of the client area.
        QCOMPARE(image.pixelColor(4, 4), QColor(0xC0, 0xC0, 0xC0));
    }

    void beforeGo()
    {
        QCOMPARE(form->Acoords->text(), QStringLiteral("Acoords"));
        QCOMPARE(form->Bcoords->text(), QStringLiteral("Bcoords"));
        QCOMPARE(form->ABlabel->text(), QStringLiteral("ABlabel"));
    }

    void resultLabelsDescribeThemselves()
    {
        QCOMPARE(form->Acoords->accessibleDescription(), QStringLiteral("coordinates of A"));
        QCOMPARE(form->Bcoords->accessibleDescription(), QStringLiteral("coordinates of B"));
        QCOMPARE(form->ABlabel->accessibleDescription(), QStringLiteral("shortest distance AB"));
    }

    void repeatedPressesKeepTextsAndMemory()
    {
        ShowAndActivate();
        const auto press = [this] {
            form->Button1->click();
            QCoreApplication::processEvents(); // repaint as a user would see it
        };
        // Caches (glyphs, style) fill on the first presses; after that a press
        // must leave the heap as it found it.
        for (int i = 0; i < 100; ++i)
            press();
        const std::size_t before = HeapInUse();
        for (int i = 0; i < 10000; ++i) {
            press();
            if (form->Acoords->text() != kAText || form->Bcoords->text() != kBText ||
                form->ABlabel->text() != kDistanceText)
                QFAIL(qPrintable(QStringLiteral("texts changed at press %1").arg(i)));
        }
        const std::size_t after = HeapInUse();
        // Less than 4 bytes a press: anything kept per press shows.
        QVERIFY2(after < before + 40000,
                 qPrintable(QStringLiteral("heap grew from %1 to %2").arg(before).arg(after)));
    }

    void clickShowsResultsInLabelsFittedFromTheirLeftEdge()
    {
        ShowAndActivate();
        const QLabel* results[] = {form->Acoords, form->Bcoords, form->ABlabel};
        QList<QRect> before;
        for (const QLabel* label : results)
            before << label->geometry();

        QTest::mouseClick(form->Button1, Qt::LeftButton);
        ExpectResults();
        for (int i = 0; i < 3; ++i) {
            const QLabel& label = *results[i];
            QCOMPARE(label.x(), before[i].x());
            QCOMPARE(label.y(), before[i].y());
            QCOMPARE(label.height(), before[i].height());
            QVERIFY(label.width() != before[i].width());
            QVERIFY2(qAbs(label.width() - TextWidth(label)) <= 1, qPrintable(label.objectName()));
        }

        QList<QRect> after;
        for (const QLabel* label : results)
            after << label->geometry();
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        ExpectResults();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(results[i]->geometry(), after[i]);
    }

    void resultsKeepPointWhenSeparatorIsComma()
    {
        const SeparatorGuard comma(',');
        form->Button1->click();
        ExpectResults();
        QCOMPARE(DecimalSeparator(), '.');
    }

    void keysPressFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }

    void keysPressFocusedButton()
    {
        QFETCH(int, key);
        ShowAndActivate();
        QCOMPARE(QApplication::focusWidget(), form->Button1);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        ExpectResults();
    }

    void eachPressAnnouncesTheResultsOnce_data()
    {
        QTest::addColumn<QString>("press");
        QTest::newRow("pointer") << "pointer";
        QTest::newRow("Return") << "Return";
        QTest::newRow("Space") << "Space";
        QTest::newRow("accessible action") << "action";
    }

    void eachPressAnnouncesTheResultsOnce()
    {
        QFETCH(QString, press);
        ShowAndActivate();
        // Qt hands accessibility events on only while its bridge to assistive
        // technology is on; CTest runs this binary once with it on.
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("needs the accessibility bus, which CTest gives one run");
        WaitUntil([] { return QAccessible::isActive(); });
        QVERIFY(QAccessible::isActive());
        const AnnouncementListener listener;
        for (int presses = 1; presses <= 2; ++presses) {
            if (press == "pointer")
                QTest::mouseClick(form->Button1, Qt::LeftButton);
            else if (press == "Return")
                QTest::keyClick(form->Button1, Qt::Key_Return);
            else if (press == "Space")
                QTest::keyClick(form->Button1, Qt::Key_Space);
            else // releases the button on a timer, as a click animates
                QAccessible::queryAccessibleInterface(form->Button1)
                    ->actionInterface()
                    ->doAction(QAccessibleActionInterface::pressAction());
            WaitUntil([&] { return announced.size() >= presses; });
            QCOMPARE(announced, QStringList(presses, kAnnouncement));
        }
        ExpectResults();
        QCOMPARE(QApplication::focusWidget(), form->Button1);
        QCOMPARE(form->findChildren<QWidget*>().size(), 9);
    }

    void labelsAreNotInTheTabChain()
    {
        ShowAndActivate();
        QCOMPARE(QApplication::focusWidget(), form->Button1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->Button1);
    }
};

QTEST_MAIN(Unit1Test)
#include "Unit1Test.moc"
