package com.plumtide.engine;

/**
 * Decides when the GL thread next runs a frame step, from the native side's answers, so that
 * a screen where nothing changes is neither drawn nor shown. The surface renders only when
 * asked (a GLSurfaceView in render-when-dirty mode); between renders, idle steps keep the
 * game's clock and timers going without drawing.
 *
 * <p>A frame the view renders is always swapped onto the screen, so work that should not pay
 * for a screen (the photo's canvas) runs in an idle step: after input, the idle step's answer
 * says whether it did such work (and a render follows) or a render is simply due.
 *
 * <p>Thread use: afterStep on the GL thread; input and wake from any thread; pause and resume on
 * the UI thread. The surface's methods are those of GLSurfaceView (requestRender, queueEvent) and View
 * (postDelayed, removeCallbacks), all of which may be called from any thread.
 */
public final class FramePacer {
    /** What the pacer needs of the view; GLSurfaceView and View have all four. */
    public interface Surface {
        void requestRender();

        void queueEvent(Runnable event);

        boolean postDelayed(Runnable action, long delayMillis);

        boolean removeCallbacks(Runnable action);
    }

    /** An idle step on the GL thread, answering like EngineRenderer.nativeIdle. */
    public interface IdleStep {
        long run();
    }

    private final Surface surface;
    private final IdleStep idleStep;
    private boolean paused;

    // On the GL thread: the idle step, then what its answer asks for.
    private final Runnable idleEvent =
            new Runnable() {
                @Override
                public void run() {
                    afterStep(idleStep.run());
                }
            };
    // On the UI thread when an idle wait ends: the idle step goes to the GL thread.
    private final Runnable idleWake =
            new Runnable() {
                @Override
                public void run() {
                    surface.queueEvent(idleEvent);
                }
            };

    public FramePacer(Surface surface, IdleStep idleStep) {
        this.surface = surface;
        this.idleStep = idleStep;
    }

    /**
     * After nativeRender or nativeIdle, with its answer: render at once, an idle step at once
     * or after that many milliseconds, or nothing until input or a wake. Ignored while paused.
     */
    public synchronized void afterStep(long answer) {
        surface.removeCallbacks(idleWake);
        if (paused) {
            return;
        }
        if (answer == EngineRenderer.FRAME_NOW) {
            surface.requestRender();
        } else if (answer == EngineRenderer.IDLE_STEP_NOW) {
            surface.queueEvent(idleEvent);
        } else if (answer > 0) {
            surface.postDelayed(idleWake, answer);
        }
    }

    /**
     * Input for the GL thread (a touch or a key going to the native side): it runs there, then
     * an idle step whose answer is the next move. Input changes the screen, so that answer is a
     * render, after the step itself when the input asked for off-screen work (the camera's
     * photo). Queued while paused too (the native side ignores it then); no step follows then.
     */
    public void input(Runnable event) {
        surface.queueEvent(event);
        surface.queueEvent(idleEvent);
    }

    /** The native side queued work for the GL thread: a frame soon. */
    public synchronized void wake() {
        if (!paused) {
            surface.requestRender();
        }
    }

    /** The activity paused: no renders and no idle steps until resume. */
    public synchronized void pause() {
        paused = true;
        surface.removeCallbacks(idleWake);
    }

    /** The activity is back: one frame, which shows whether the context lived. */
    public synchronized void resume() {
        paused = false;
        surface.requestRender();
    }
}
