package com.plumtide.engine;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.KeyEvent;
import android.view.MotionEvent;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The phone host's game view: an OpenGL ES 2.0 surface that renders only when the game has
 * something new to show. The native side decides (EngineRenderer's answers, acted on by
 * FramePacer); this class only wires Android's callbacks to it.
 *
 * <p>This file needs the Android SDK, which the desktop build does not have: it is not compiled
 * there. Everything it decides is in FramePacer and the native entries, which are.
 *
 * <p>Every call into the native side goes to the GL thread: the renderer callbacks run there,
 * and input is handed over with queueEvent (FramePacer.input, which queues an idle step after
 * it for the next move). GLSurfaceView runs queued events before it renders, and before it acts
 * on a pause, so a touch comes before the frame that shows it and nativeOnPause runs while the
 * context is still current.
 */
public class EngineSurfaceView extends GLSurfaceView
        implements GLSurfaceView.Renderer, FramePacer.Surface {
    private static final int KEYCODE_BACK = 4;
    private static final int KEYCODE_MENU = 82;

    private final EngineRenderer renderer = new EngineRenderer();
    private final FramePacer pacer;

    public EngineSurfaceView(Context context) {
        super(context);
        pacer =
                new FramePacer(
                        this,
                        new FramePacer.IdleStep() {
                            @Override
                            public long run() {
                                return renderer.nativeIdle();
                            }
                        });
        setEGLContextClientVersion(2);
        setRenderer(this);
        // Frames only on requestRender: when the pacer asks for one, and when the surface is
        // made or resized (GLSurfaceView renders then by itself).
        setRenderMode(RENDERMODE_WHEN_DIRTY);
        EngineRenderer.setWakeListener(
                new Runnable() {
                    @Override
                    public void run() {
                        pacer.wake();
                    }
                });
    }

    // A surface (with a new context) was created and nativeInit has not had its size yet.
    private boolean surfaceIsNew;

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        // The size comes with onSurfaceChanged, which always follows.
        surfaceIsNew = true;
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        // nativeInit loads the graphics into a new context; the activity is held in portrait, so
        // a surface that only changes size keeps what it has.
        if (surfaceIsNew) {
            surfaceIsNew = false;
            renderer.nativeInit(width, height);
        }
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        pacer.afterStep(renderer.nativeRender());
    }

    @Override
    public void onPause() {
        pacer.pause();
        queueEvent(
                new Runnable() {
                    @Override
                    public void run() {
                        renderer.nativeOnPause();
                    }
                });
        super.onPause();
    }

    @Override
    public void onResume() {
        super.onResume();
        queueEvent(
                new Runnable() {
                    @Override
                    public void run() {
                        renderer.nativeOnResume();
                    }
                });
        pacer.resume();
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int count = event.getPointerCount();
        final int[] ids = new int[count];
        final float[] xs = new float[count];
        final float[] ys = new float[count];
        for (int i = 0; i < count; ++i) {
            ids[i] = event.getPointerId(i);
            xs[i] = event.getX(i);
            ys[i] = event.getY(i);
        }
        final int index = event.getActionIndex();
        final int id = ids[index];
        final float x = xs[index];
        final float y = ys[index];
        final Runnable touch;
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                touch = () -> renderer.nativeTouchesBegin(id, x, y);
                break;
            case MotionEvent.ACTION_MOVE:
                touch = () -> renderer.nativeTouchesMove(ids, xs, ys);
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                touch = () -> renderer.nativeTouchesEnd(id, x, y);
                break;
            case MotionEvent.ACTION_CANCEL:
                touch = () -> renderer.nativeTouchesCancel(ids, xs, ys);
                break;
            default:
                return super.onTouchEvent(event);
        }
        pacer.input(touch);
        return true;
    }

    @Override
    public boolean onKeyDown(final int keyCode, KeyEvent event) {
        // Back and menu are the game's (nativeKeyDown answers true for exactly these); the rest,
        // volume included, is the system's.
        if (keyCode != KEYCODE_BACK && keyCode != KEYCODE_MENU) {
            return super.onKeyDown(keyCode, event);
        }
        pacer.input(
                new Runnable() {
                    @Override
                    public void run() {
                        renderer.nativeKeyDown(keyCode);
                    }
                });
        return true;
    }
}
