#include <QAction>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

#include "document.h"
#include "donor.h"
#include "guidelayer.h"
#include "lassoaction.h"
#include "lassotool.h"
#include "linechangecommand.h"
#include "linetool.h"
#include "magicwandtool.h"
#include "mainview.h"
#include "mainwindow.h"
#include "markeraction.h"
#include "markertool.h"
#include "movetool.h"
#include "polygonallassotool.h"
#include "scribble.h"
#include "scribblechangecommand.h"
#include "sliderspinbox.h"
#include "startup.h"
#include "testsettings.h"
#include "windowtesting.h"

// Gestures cut short in the real window: every tool, interrupted by the keys, commands and
// events a user meets, must leave the layers, the undo history and the tool bar in step.
class tst_Gestures : public QObject
{
    Q_OBJECT

public:
    enum Interruption {
        SpaceBar, ToolKey, ModeKey, DialogKey, FocusLoss, Menu,
        Undo, UndoButton, Redo, RedoKey, Paste, Close
    };
    Q_ENUM(Interruption)

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void interruptedGestures_data();
    void interruptedGestures();
    void toolBarFollowsTheSpaceBar();
    void undoKeysWithoutHistory_data();
    void undoKeysWithoutHistory();

private:
    void mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons);
    // A new picture, shown at 100 % from the canvas's corner, without history.
    void openPicture();
    void startGesture(const QString& tool);
    void interrupt(Interruption how);
    LayerTool* toolNamed(const QString& name) const;
    // Checks that the rasters, the guide lines and the strokes' colours are what the undo
    // history says they are.
    void checkLayersMatchHistory();

    ScriptedWindow* window = nullptr;
};

namespace {

const QSize PictureSize(160, 120);
const QLine GuideLine(100, 10, 150, 10);

QRgb colourOf(ScribbleAction* action)
{
    if (auto* marker = dynamic_cast<MarkerAction*>(action))
        return marker->color;
    if (auto* lasso = dynamic_cast<LassoAction*>(action))
        return lasso->color;
    return 0;
}

// The raster a layer of the picture's size gets from painting `actions` onto a new one.
QImage freshDrawing(const QVector<ScribbleAction*>& actions)
{
    Scribble layer(PictureSize);
    for (ScribbleAction* action : actions)
        layer.addAction(action);
    return *layer.image;
}

} // namespace

void tst_Gestures::initTestCase()
{
    isolateSettings();
    initResources();
}

void tst_Gestures::init()
{
    QSettings settings;
    settings.clear();
    settings.setValue("Settings/ShowFirstStartScreen", false);
    settings.setValue("Settings/MarkerSize", 8);
    window = new ScriptedWindow;
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));

    openPicture();

    // History: a marked area, a guide line, and a second area that was undone, so that both
    // Undo and Redo have something to do.
    Document* doc = window->document;
    doc->undoStack.push(new ScribbleChangeCommand(
            doc->mask, new LassoAction(MaskColor, QPolygon(QRect(100, 60, 30, 30)))));
    doc->undoStack.push(new LineChangeCommand(doc->guideLayer, {}, {GuideLine}));
    doc->undoStack.push(new ScribbleChangeCommand(
            doc->mask, new LassoAction(MaskColor, QPolygon(QRect(10, 100, 20, 10)))));
    doc->undoStack.undo();
}

void tst_Gestures::openPicture()
{
    auto* picture = new QImage(PictureSize, QImage::Format_RGB32);
    picture->fill(Qt::darkCyan);
    window->setImage(picture);
    // Widget positions are picture positions.
    MainView* view = window->view;
    view->setZoomFactor(1.0f);
    view->offset = QPointF(0, 0);
    view->setFocus(Qt::OtherFocusReason);
}

void tst_Gestures::cleanup()
{
    delete window;
    window = nullptr;
}

void tst_Gestures::mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                         Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, window->view->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window->view, &event);
}

LayerTool* tst_Gestures::toolNamed(const QString& name) const
{
    if (name == "marker" || name == "eraser")
        return window->markerTool;
    if (name == "lasso")
        return window->lassoTool;
    if (name == "polygon")
        return window->polygonalLassoTool;
    if (name == "wand")
        return window->magicWandTool;
    if (name.startsWith("line"))
        return window->lineTool;
    return window->view->moveTool;
}

void tst_Gestures::startGesture(const QString& tool)
{
    const QMap<QString, QAction*> actions {
            {"marker", window->markerAct},      {"eraser", window->eraserAct},
            {"lasso", window->lassoAct},        {"polygon", window->polygonalLassoAct},
            {"line", window->guideLinesAct},    {"line end", window->guideLinesAct},
            {"move", window->moveAct}};
    actions.value(tool)->trigger();
    QCOMPARE(window->view->currentTool, toolNamed(tool));

    auto drag = [this](const QVector<QPoint>& path) {
        mouse(QEvent::MouseButtonPress, path.first(), Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i < path.size(); ++i)
            mouse(QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton);
    };
    if (tool == "polygon") {
        for (const QPoint& corner : {QPoint(20, 20), QPoint(60, 20)}) {
            mouse(QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, corner, Qt::LeftButton, Qt::NoButton);
        }
        mouse(QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::NoButton);
    } else if (tool == "eraser") {
        drag({{105, 65}, {115, 75}, {125, 80}});
    } else if (tool == "line") {
        drag({{20, 80}, {50, 80}, {80, 85}});
    } else if (tool == "line end") {
        drag({GuideLine.p2(), {150, 30}, {150, 50}});
    } else {
        drag({{20, 20}, {40, 30}, {60, 30}, {60, 60}});
    }
}

void tst_Gestures::interrupt(Interruption how)
{
    switch (how) {
    case SpaceBar:
        // The reported road: Space during the drag, the button let go, then Space let go.
        QTest::keyPress(window->view, Qt::Key_Space);
        mouse(QEvent::MouseButtonRelease, QPoint(60, 60), Qt::LeftButton, Qt::NoButton);
        QTest::keyRelease(window->view, Qt::Key_Space);
        return;
    case ToolKey: QTest::keyClick(window, Qt::Key_W); break;
    case ModeKey: QTest::keyClick(window, Qt::Key_G); break;
    // Open's file dialog; the scripted window answers it with Cancel.
    case DialogKey: QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier); break;
    case FocusLoss: window->markerSizeBox->spinBox->setFocus(Qt::MouseFocusReason); break;
    case Menu: {
        // A click on the menu bar opens File; Escape closes it again.
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(window->fileMenu->menuAction()).center());
        QTRY_COMPARE(QApplication::activePopupWidget(), window->fileMenu);
        QTest::keyClick(window->fileMenu, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        break;
    }
    case Undo: QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier); break;
    case UndoButton:
        QTest::mouseClick(window->findChild<QWidget*>("undoBtn"), Qt::LeftButton);
        break;
    case Redo: window->redoAct->trigger(); break;
    case RedoKey: QTest::keySequence(window, window->redoAct->shortcut()); break;
    case Paste: {
        QImage pasted(PictureSize, QImage::Format_RGB32);
        pasted.fill(Qt::darkYellow);
        QApplication::clipboard()->setImage(pasted);
        window->pasteAct->trigger();
        break;
    }
    case Close: window->closeAct->trigger(); break;
    }
    // The button comes up after the interruption.
    mouse(QEvent::MouseButtonRelease, QPoint(60, 60), Qt::LeftButton, Qt::NoButton);
}

void tst_Gestures::checkLayersMatchHistory()
{
    Document* doc = window->document;
    QCOMPARE(*doc->mask->image, freshDrawing(doc->mask->actions));
    QImage donor = freshDrawing(doc->donor->actions);
    for (int y = 0; y < donor.height(); ++y)
        for (int x = 0; x < donor.width(); ++x)
            if (doc->mask->image->pixel(x, y) == MaskColor)
                donor.setPixel(x, y, 0);
    QCOMPARE(*doc->donor->image, donor);

    for (ScribbleAction* action : qAsConst(doc->mask->actions))
        QVERIFY(colourOf(action) == MaskColor || colourOf(action) == EraserColor);
    for (ScribbleAction* action : qAsConst(doc->donor->actions))
        QVERIFY(colourOf(action) == DonorColor || colourOf(action) == EraserColor);

    // The lines are those of the newest line step that is done.
    QVector<QLine> lines;
    for (int i = 0; i < doc->undoStack.index(); ++i) {
        if (auto* change = dynamic_cast<const LineChangeCommand*>(doc->undoStack.command(i)))
            lines = change->newLines;
    }
    QCOMPARE(doc->guideLayer->lines, lines);
}

void tst_Gestures::undoKeysWithoutHistory_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QKeySequence>("key");
    for (const char* tool : {"marker", "polygon", "line"}) {
        QTest::addRow("%s, undo", tool) << QString(tool) << QKeySequence(QKeySequence::Undo);
        QTest::addRow("%s, redo", tool) << QString(tool) << QKeySequence(QKeySequence::Redo);
    }
}

// On a picture just opened there is nothing to undo or redo, and the commands are disabled:
// their keys still take back the edit under way, which is then not kept.
void tst_Gestures::undoKeysWithoutHistory()
{
    QFETCH(QString, tool);
    QFETCH(QKeySequence, key);
    openPicture();
    MainView* view = window->view;
    QVERIFY(!window->undoAct->isEnabled() && !window->redoAct->isEnabled());

    startGesture(tool);
    QVERIFY(view->currentTool->editInProgress());
    QTest::keySequence(view, key);
    QVERIFY(!view->currentTool->editInProgress());
    // The button comes up after the key, as a user lets go of it.
    mouse(QEvent::MouseButtonRelease, QPoint(60, 60), Qt::LeftButton, Qt::NoButton);
    Document* doc = window->document;
    QCOMPARE(doc->undoStack.count(), 0);
    QVERIFY(doc->mask->bounds.isEmpty());
    QVERIFY(doc->guideLayer->lines.isEmpty());
}

void tst_Gestures::interruptedGestures_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<Interruption>("how");
    // The undo history afterwards: 3 and 2 as before the gesture; 3 and 3 when the gesture
    // added a step, or Redo moved the stack after a pan; 3 and 1 when Undo did. Undo and Redo
    // during an edit take back that edit alone. A pasted picture starts with none.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("toolAfter");
    QTest::addColumn<bool>("polygonOpen");

    // Marker and eraser strokes and lines are kept, but not before Undo or Redo.
    QTest::newRow("marker, space bar") << "marker" << SpaceBar << 3 << 3 << "marker" << false;
    QTest::newRow("marker, tool key") << "marker" << ToolKey << 3 << 3 << "wand" << false;
    QTest::newRow("marker, mode key") << "marker" << ModeKey << 3 << 3 << "marker" << false;
    QTest::newRow("marker, dialog key") << "marker" << DialogKey << 3 << 3 << "marker" << false;
    QTest::newRow("marker, focus loss") << "marker" << FocusLoss << 3 << 3 << "marker" << false;
    QTest::newRow("marker, undo") << "marker" << Undo << 3 << 2 << "marker" << false;
    QTest::newRow("marker, undo button") << "marker" << UndoButton << 3 << 2 << "marker" << false;
    QTest::newRow("marker, redo") << "marker" << Redo << 3 << 2 << "marker" << false;
    QTest::newRow("marker, redo key") << "marker" << RedoKey << 3 << 2 << "marker" << false;
    QTest::newRow("marker, paste") << "marker" << Paste << 0 << 0 << "marker" << false;
    QTest::newRow("eraser, space bar") << "eraser" << SpaceBar << 3 << 3 << "eraser" << false;
    QTest::newRow("eraser, mode key") << "eraser" << ModeKey << 3 << 3 << "eraser" << false;
    QTest::newRow("eraser, undo") << "eraser" << Undo << 3 << 2 << "eraser" << false;

    // Free-hand outlines are dropped.
    QTest::newRow("lasso, space bar") << "lasso" << SpaceBar << 3 << 2 << "lasso" << false;
    QTest::newRow("lasso, tool key") << "lasso" << ToolKey << 3 << 2 << "wand" << false;
    QTest::newRow("lasso, focus loss") << "lasso" << FocusLoss << 3 << 2 << "lasso" << false;
    QTest::newRow("lasso, undo") << "lasso" << Undo << 3 << 2 << "lasso" << false;

    // Polygons are dropped too, but outlive a pan with the space bar and a look into a menu or
    // another widget: no button is held between their clicks.
    QTest::newRow("polygon, space bar") << "polygon" << SpaceBar << 3 << 2 << "polygon" << true;
    QTest::newRow("polygon, focus loss") << "polygon" << FocusLoss << 3 << 2 << "polygon" << true;
    QTest::newRow("polygon, menu") << "polygon" << Menu << 3 << 2 << "polygon" << true;
    QTest::newRow("polygon, tool key") << "polygon" << ToolKey << 3 << 2 << "wand" << false;
    QTest::newRow("polygon, mode key") << "polygon" << ModeKey << 3 << 2 << "polygon" << false;
    QTest::newRow("polygon, dialog key") << "polygon" << DialogKey << 3 << 2 << "polygon" << false;
    QTest::newRow("polygon, undo") << "polygon" << Undo << 3 << 2 << "polygon" << false;
    QTest::newRow("polygon, redo") << "polygon" << Redo << 3 << 2 << "polygon" << false;
    QTest::newRow("polygon, paste") << "polygon" << Paste << 0 << 0 << "marker" << false;

    QTest::newRow("new line, space bar") << "line" << SpaceBar << 3 << 3 << "line" << false;
    QTest::newRow("new line, tool key") << "line" << ToolKey << 3 << 3 << "wand" << false;
    QTest::newRow("new line, undo") << "line" << Undo << 3 << 2 << "line" << false;
    QTest::newRow("new line, redo") << "line" << Redo << 3 << 2 << "line" << false;
    QTest::newRow("line end, focus loss") << "line end" << FocusLoss << 3 << 3 << "line" << false;
    QTest::newRow("line end, undo") << "line end" << Undo << 3 << 2 << "line" << false;
    QTest::newRow("line end, redo key") << "line end" << RedoKey << 3 << 2 << "line" << false;
    QTest::newRow("line end, dialog key") << "line end" << DialogKey << 3 << 3 << "line" << false;

    // A pan is no edit: Undo and Redo move the stack as always.
    QTest::newRow("move, space bar") << "move" << SpaceBar << 3 << 2 << "move" << false;
    QTest::newRow("move, undo") << "move" << Undo << 3 << 1 << "move" << false;

    QTest::newRow("marker, close") << "marker" << Close << -1 << -1 << "marker" << false;
    QTest::newRow("polygon, close") << "polygon" << Close << -1 << -1 << "polygon" << false;
}

void tst_Gestures::interruptedGestures()
{
    QFETCH(QString, tool);
    QFETCH(Interruption, how);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, toolAfter);
    QFETCH(bool, polygonOpen);

    startGesture(tool);
    interrupt(how);

    MainView* view = window->view;
    QCOMPARE(view->currentTool, toolNamed(toolAfter));
    QVERIFY(!view->savedTool);
    QCOMPARE(bool(window->polygonalLassoTool->action), polygonOpen);
    QVERIFY(!window->lassoTool->action);
    QVERIFY(!window->markerTool->stroke);
    QVERIFY(!window->lineTool->creating);
    QCOMPARE(window->lineTool->editIndex, -1);
    if (how == Paste || how == Close)
        QCOMPARE(window->markerTool->lastPoint, QPoint());

    Document* doc = window->document;
    if (count < 0) {
        QVERIFY(!doc);
        QVERIFY(!view->document);
        return;
    }
    QCOMPARE(doc->undoStack.count(), count);
    QCOMPARE(doc->undoStack.index(), index);
    checkLayersMatchHistory();

    // Hovering afterwards, without a button, changes no pixel and adds no step.
    const QImage mask = *doc->mask->image;
    const QImage donor = *doc->donor->image;
    for (int x = 5; x < PictureSize.width(); x += 10)
        mouse(QEvent::MouseMove, QPoint(x, 40 + x / 4), Qt::NoButton, Qt::NoButton);
    QCOMPARE(*doc->mask->image, mask);
    QCOMPARE(*doc->donor->image, donor);
    QCOMPARE(doc->undoStack.count(), count);
    checkLayersMatchHistory();

    // With nothing under way any more, the same command moves the stack by one step.
    const bool undoing = how == Undo || how == UndoButton;
    if (undoing || how == Redo || how == RedoKey) {
        interrupt(how);
        QCOMPARE(doc->undoStack.index(), index + (undoing ? -1 : 1));
        checkLayersMatchHistory();
    }
}

void tst_Gestures::toolBarFollowsTheSpaceBar()
{
    window->lassoAct->trigger();
    QTest::keyPress(window->view, Qt::Key_Space);
    QVERIFY(window->moveAct->isChecked());
    // Chosen while Space is held: it stays after the release.
    QTest::keyClick(window, Qt::Key_P);
    QTest::keyRelease(window->view, Qt::Key_Space);
    QCOMPARE(window->view->currentTool, window->polygonalLassoTool);
    QVERIFY(window->polygonalLassoAct->isChecked());

    // The release of a Space held while the window loses the keyboard never arrives.
    window->eraserAct->trigger();
    QTest::keyPress(window->view, Qt::Key_Space);
    window->markerSizeBox->spinBox->setFocus(Qt::MouseFocusReason);
    QCOMPARE(window->view->currentTool, window->markerTool);
    QVERIFY(window->eraserAct->isChecked());
    QCOMPARE(window->markerTool->color, EraserColor);

    // A mode key while Space is held reaches the tool that comes back.
    window->view->setFocus(Qt::OtherFocusReason);
    window->markerAct->trigger();
    QTest::keyPress(window->view, Qt::Key_Space);
    QTest::keyClick(window, Qt::Key_G);
    QTest::keyRelease(window->view, Qt::Key_Space);
    QCOMPARE(window->view->currentTool, window->markerTool);
    QVERIFY(window->markerAct->isChecked());
    QCOMPARE(window->markerTool->color, DonorColor);
}

QTEST_MAIN(tst_Gestures)
#include "tst_gestures.moc"
