/*
 * Launches the demo: a full-screen key window shows the scene view made by newSceneView, and a
 * repeating timer calls update every kFrameInterval seconds to ask for a redraw. mGLView is shared
 * by the launch, the timer and termination. It stays null when the view's set-up fails, so update
 * and applicationWillTerminate test it before use.
 */
#include "GLViewTestApp.h"

#include "TestGLView.h"
#include "platform/NSTimer.h"
#include "platform/UIHardware.h"
#include "platform/UIWindow.h"

void GLViewTestApp::applicationDidFinishLaunching(NSObject* /*notification*/) {
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    UIHardware::_setStatusBarHeight(0);
    setStatusBarMode(0, 0, 0, 0);
    const CGRect rect = UIHardware::fullScreenApplicationContentRect();
    UIWindow* window = (new UIWindow)->initWithContentRect(rect);
    window->orderFront(this);
    window->makeKey(this);
    window->_setHidden(false);
    TestGLView* view = newSceneView();
    // A view that cannot be set up at all is dropped; the window and the timer still run.
    if (view->initWithFrame(rect) == nullptr) {
        view->release();
        view = nullptr;
    }
    window->setContentView(view);
    mGLView = view;
    NSTimer::scheduledTimerWithTimeInterval(kFrameInterval, this, &GLViewTestApp::update, nullptr,
                                            true);
    pool->release();
}

TestGLView* GLViewTestApp::newSceneView() {
    return new TestGLView;
}

void GLViewTestApp::update() {
    if (mGLView != nullptr) mGLView->setNeedsDisplay();
}

void GLViewTestApp::applicationWillTerminate() {
    if (mGLView != nullptr) mGLView->release();
    mGLView = nullptr;
}
