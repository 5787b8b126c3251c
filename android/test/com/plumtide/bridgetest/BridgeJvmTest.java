package com.plumtide.bridgetest;

import com.common.android.HostCalls;
import com.common.android.analyticscenter.AnalyticsCenterJni;
import com.common.android.jni.KwSystemFunction;
import com.common.android.moregame.MoreGamesJni;
import com.common.android.permission.PermissionJNI;
import com.common.android.system.SystemFunction;
import com.plumtide.android_mossgrove.AppActivity;
import com.plumtide.engine.EngineRenderer;
import com.plumtide.engine.FramePacer;
import java.util.ArrayList;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;

/**
 * Drives the native bridge from a real VM. The steps share the process's native singletons,
 * so they run in order: unregistered, registered, broken registration, photos, dropped object,
 * permission answers, native threads, renderer input, frame pacing. Exits 1 when a check fails.
 */
public final class BridgeJvmTest {
    private static int failures = 0;

    private static void check(boolean condition, String what) {
        if (!condition) {
            failures++;
            System.out.println("FAIL: " + what);
        }
    }

    private static void expectCalls(List<String> expected, String what) {
        List<String> actual = HostCalls.take();
        check(actual.equals(expected), what + ": expected " + expected + ", got " + actual);
    }

    private static void expectLog(String[] log, String line, String what) {
        check(Arrays.asList(log).contains(line), what + ": no line \"" + line + "\" in " + Arrays.toString(log));
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("mossgrove_native");
        System.loadLibrary("bridge_jvm_hooks");
        NativeHooks.install();
        Path work = Files.createTempDirectory("bridge-jvm");

        beforeRegistration();
        SystemFunction system = new SystemFunction(work.toString());
        PermissionJNI permission = registration(system);
        brokenRegistration(system);
        photos(work);
        droppedSystemFunction(system);
        permissionAnswers(permission);
        nativeThreads();
        rendererInput();
        framePacing();

        System.out.println(failures == 0 ? "bridge JVM test passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void beforeRegistration() {
        NativeHooks.showMoreGames();
        NativeHooks.popAlertDialog("hello");
        check(NativeHooks.getSDCardPath().isEmpty(), "no storage path before registration");
        NativeHooks.refreshDCIM("/nowhere.jpg");
        NativeHooks.requestRuntimePermissions(1, 0x800000L);
        NativeHooks.setUserProperty("level", "HomeScene");
        NativeHooks.endSession();
        String[] log = NativeHooks.takeLog();
        expectLog(log, "E/from jni: MoreGamesJNI::show() failed!", "unbound more games");
        expectLog(log, "E/from jni: SystemFunctionJNI::popAlertDialog() failed!", "unbound alert");
        expectLog(log, "E/from jni: SystemFunctionJNI::getSdCardPath() failed!", "unbound path");
        expectLog(log, "E/from jni: SystemFunctionJNI::refreshDCIM() failed!", "unbound refresh");
        expectLog(log, "E/from jni: RuntimePermissionJNI::requestRuntimePermissions() failed!",
                "unbound permission");
        expectLog(log, "E/from jni: AnalyticsJNI::setUserProperties() failed!", "unbound analytics");
        expectLog(log, "E/from jni: AnalyticsJNI::endSession() failed!", "unbound end of session");
        expectCalls(List.of(), "nothing reaches the host before registration");
    }

    private static PermissionJNI registration(SystemFunction system) {
        system.nativeInit();
        new AnalyticsCenterJni().nativeInit();
        MoreGamesJni moreGames = new MoreGamesJni();
        moreGames.nativeInit();
        PermissionJNI permission = new PermissionJNI();
        permission.nativeInit();
        KwSystemFunction kw = new KwSystemFunction();
        kw.nativeInit();
        kw.nativeDestroy();
        system.nativeNotifyNetworkIsReady();
        check(NativeHooks.takeLog().length == 0, "registrations log nothing");
        moreGames.nativeMoreGamesIconDownloaded();
        String[] iconLog = NativeHooks.takeLog();
        check(Arrays.equals(iconLog, new String[] {"D/from jni: ----------->MoreGamesJNI::onDownloadImagesFinished()"}),
                "the icon notice is only logged: " + Arrays.toString(iconLog));

        NativeHooks.showMoreGames();
        NativeHooks.popAlertDialog("Save Successfully!");
        String path = NativeHooks.getSDCardPath();
        NativeHooks.refreshDCIM("/album/a b.jpg");
        NativeHooks.requestRuntimePermissions(1, 0x800000L);
        // Bits above 32 show that the mask travels as the signature's 64-bit long.
        NativeHooks.requestRuntimePermissions(7, 0x7fff000000800000L);
        NativeHooks.setUserProperty("level", "Select=2");
        NativeHooks.endSession();
        expectCalls(List.of("show 1 java.util.HashMap {}", "popAlertDialog Save Successfully!",
                        "getSdCardPath", "refreshDCIM /album/a b.jpg",
                        "requestRuntimePermissions 1 0x800000",
                        "requestRuntimePermissions 7 0x7fff000000800000",
                        "setUserProperties level Select=2", "endSession"),
                "calls reach the host with their arguments");
        check(path.equals(system.getSdCardPath()), "the storage path comes back: " + path);
        HostCalls.take();

        AppActivity.openUrlResult = 42;
        check(NativeHooks.openUrl(), "OpenUrl found and called");
        expectCalls(List.of("OpenUrl"), "OpenUrl reaches the activity");
        expectLog(NativeHooks.takeLog(), "D/OpenUrl: OpenUrl42", "OpenUrl's answer is logged");
        return permission;
    }

    private static void brokenRegistration(SystemFunction system) {
        check(!NativeHooks.bindSystemFunction(new BrokenSystemFunction()),
                "a registration missing a method fails");
        String[] log = NativeHooks.takeLog();
        expectLog(log, "E/from jni: get Method refreshDCIM Failed!", "the first missing method is named");
        check(log.length == 1, "only the first missing method is logged: " + Arrays.toString(log));

        // The method before the gap was found; the ones after it were never looked up, so the
        // broken host's popAlertDialog is not reached although it exists.
        check(NativeHooks.getSDCardPath().equals("/broken"), "ids before the gap work");
        NativeHooks.popAlertDialog("lost");
        expectLog(NativeHooks.takeLog(), "E/from jni: SystemFunctionJNI::popAlertDialog() failed!",
                "ids after the gap stay empty");
        expectCalls(List.of("broken getSdCardPath"), "only the found method is called");

        system.nativeInit();
        check(NativeHooks.takeLog().length == 0, "a good host registers again");
    }

    private static void photos(Path work) throws IOException {
        String expected = work + "/Mossgrove/2025-01-07 09:05:03.jpg";
        NativeHooks.saveToAlbum(2025, 1, 7, 9, 5, 3);
        expectCalls(List.of("getSdCardPath", "completion true", "refreshDCIM " + expected),
                "the completion comes before the media refresh");
        byte[] bytes = Files.readAllBytes(Path.of(expected));
        check(bytes.length > 2 && (bytes[0] & 0xff) == 0xff && (bytes[1] & 0xff) == 0xd8,
                "the photo is a JPEG");

        NativeHooks.saveToAlbum(2025, 1, 7, 9, 5, 3);
        String second = work + "/Mossgrove/2025-01-07 09:05:03 (2).jpg";
        expectCalls(List.of("getSdCardPath", "completion true", "refreshDCIM " + second),
                "a second photo in the same second gets its own name");
        check(Files.size(Path.of(expected)) == bytes.length, "the first photo is kept");

        // A storage path that is a plain file: the album folder cannot be made.
        Path blocker = work.resolve("not-a-folder");
        Files.writeString(blocker, "x");
        SystemFunction blocked = new SystemFunction(blocker.toString());
        blocked.nativeInit();
        NativeHooks.saveToAlbum(2025, 1, 7, 9, 5, 3);
        expectCalls(List.of("getSdCardPath", "completion false",
                        "refreshDCIM " + blocker + "/Mossgrove/2025-01-07 09:05:03.jpg"),
                "a failed save reports false and still asks for the refresh");
        NativeHooks.takeLog();
        try (var listing = Files.list(work.resolve("Mossgrove"))) {
            check(listing.count() == 2, "no temporary file is left behind");
        }
        new SystemFunction(work.toString()).nativeInit();
    }

    private static void droppedSystemFunction(SystemFunction system) {
        system.nativeDestroy();
        NativeHooks.popAlertDialog("after destroy");
        check(NativeHooks.getSDCardPath().isEmpty(), "no path after the object is dropped");
        String[] log = NativeHooks.takeLog();
        expectLog(log, "E/from jni: SystemFunctionJNI::popAlertDialog() failed!", "dropped alert");
        expectLog(log, "E/from jni: SystemFunctionJNI::getSdCardPath() failed!", "dropped path");
        expectCalls(List.of(), "nothing reaches a dropped object");

        system.nativeInit();
        NativeHooks.popAlertDialog("back");
        expectCalls(List.of("popAlertDialog back"), "a new registration works again");
    }

    private static void deliverFromHostThread(PermissionJNI permission, int code, boolean granted)
            throws InterruptedException {
        Thread host = new Thread(() -> permission.nativeNotifyGranted(code, granted), "host-permission");
        host.start();
        host.join();
    }

    private static void permissionAnswers(PermissionJNI permission) throws InterruptedException {
        deliverFromHostThread(permission, 1, true);
        NativeHooks.pumpEngine();
        check(NativeHooks.takePermissionResults().length == 0, "an answer without a delegate does nothing");

        NativeHooks.setPermissionDelegate(true);
        deliverFromHostThread(permission, 1, true);
        check(NativeHooks.takePermissionResults().length == 0, "the answer waits for the engine thread");
        check(NativeHooks.pumpEngine() == 1, "one task handed to the engine thread");
        check(Arrays.equals(NativeHooks.takePermissionResults(), new String[] {"1 granted on the engine thread"}),
                "the delegate hears the answer on the engine thread");

        deliverFromHostThread(permission, 3, false);
        NativeHooks.pumpEngine();
        check(Arrays.equals(NativeHooks.takePermissionResults(), new String[] {"3 refused on the engine thread"}),
                "the delegate stays set for later answers");

        // The screen left between the answer and the next frame: the answer must not reach it.
        deliverFromHostThread(permission, 1, true);
        NativeHooks.setPermissionDelegate(false);
        NativeHooks.pumpEngine();
        check(NativeHooks.takePermissionResults().length == 0, "a withdrawn delegate hears nothing");
    }

    private static void nativeThreads() throws InterruptedException {
        NativeHooks.callHostFromNativeThread();
        expectCalls(List.of("popAlertDialog from a worker", "worker attached as NativeThread"),
                "a native thread reaches the host, attached under its name");
        // A thread attached and never detached stays in the VM's list after it ends.
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            check(!thread.getName().equals("NativeThread"), "the native thread was detached when it ended");
        }
    }
    /** The renderer's per-frame entries before any surface: nothing to draw, input still safe. */
    private static void rendererInput() {
        NativeHooks.takeLog();
        EngineRenderer renderer = new EngineRenderer();
        check(renderer.nativeRender() == EngineRenderer.FRAME_ON_INPUT, "no frame is wanted before a surface");
        check(renderer.nativeIdle() == EngineRenderer.FRAME_ON_INPUT, "no idle step is wanted before a surface");
        renderer.nativeTouchesBegin(1, 10f, 20f);
        renderer.nativeTouchesMove(new int[] {1}, new float[] {12f}, new float[] {24f});
        renderer.nativeTouchesMove(new int[] {}, new float[] {}, new float[] {});
        renderer.nativeTouchesEnd(1, 12f, 24f);
        check(NativeHooks.takeLog().length == 0, "well-formed touches log nothing");

        renderer.nativeTouchesMove(new int[] {1, 2}, new float[] {1f}, new float[] {1f, 2f});
        renderer.nativeTouchesCancel(new int[] {1}, null, new float[] {1f});
        String[] log = NativeHooks.takeLog();
        expectLog(log, "E/NativeEntry: nativeTouchesMove: 2 ids but 1 x and 2 y; touches ignored",
                "mismatched lengths");
        expectLog(log, "E/NativeEntry: nativeTouchesCancel: a touch array is null; touches ignored",
                "a null array");

        check(renderer.nativeKeyDown(4), "back is handled");
        check(renderer.nativeKeyDown(82), "menu is handled");
        check(!renderer.nativeKeyDown(24), "volume up is left to the system");
        renderer.nativeOnPause();
        renderer.nativeOnResume();
        check(NativeHooks.takeLog().length == 0, "keys, pause and resume log nothing");
    }

    /** The view as the pacer sees it: what was asked of it, the one idle wake posted, and the
     * GL thread's queue. */
    private static final class RecordingSurface implements FramePacer.Surface {
        final List<String> calls = new ArrayList<>();
        Runnable posted;
        final List<Runnable> queued = new ArrayList<>();

        @Override
        public void requestRender() {
            calls.add("render");
        }

        @Override
        public void queueEvent(Runnable event) {
            calls.add("queue");
            queued.add(event);
        }

        /** The GL thread: runs what is queued in order, and what those queue, until none is left. */
        void runQueued() {
            while (!queued.isEmpty()) {
                queued.remove(0).run();
            }
        }

        @Override
        public boolean postDelayed(Runnable action, long delayMillis) {
            calls.add("wake in " + delayMillis);
            posted = action;
            return true;
        }

        @Override
        public boolean removeCallbacks(Runnable action) {
            if (action == posted) {
                posted = null;
            }
            return true;
        }

        List<String> take() {
            List<String> taken = new ArrayList<>(calls);
            calls.clear();
            return taken;
        }
    }

    /** The pacer's moves for each answer, and a wake from a native thread reaching the host. */
    private static void framePacing() {
        RecordingSurface surface = new RecordingSurface();
        long[] idleAnswers = {150, EngineRenderer.FRAME_NOW, EngineRenderer.FRAME_NOW,
                EngineRenderer.IDLE_STEP_NOW, EngineRenderer.FRAME_NOW, EngineRenderer.FRAME_NOW};
        int[] idleSteps = {0};
        List<String> glThread = new ArrayList<>();
        FramePacer pacer = new FramePacer(surface, () -> {
            glThread.add("idle step");
            return idleAnswers[idleSteps[0]++];
        });

        pacer.afterStep(EngineRenderer.FRAME_NOW);
        check(surface.take().equals(List.of("render")), "something runs: the next frame at once");
        pacer.afterStep(200);
        check(surface.take().equals(List.of("wake in 200")), "a timer later: an idle wake");
        surface.posted.run();  // the UI thread's wake: the idle step goes to the GL thread
        surface.runQueued();
        check(surface.take().equals(List.of("queue", "wake in 150")), "an idle step that changed nothing waits again");
        surface.posted.run();
        surface.runQueued();
        check(surface.take().equals(List.of("queue", "render")), "an idle step that found a change renders");
        check(idleSteps[0] == 2, "two idle steps ran");

        // Input runs on the GL thread and the idle step after it answers: a plain touch renders;
        // one that asked for off-screen work (the photo) gets an idle step at once for it, and the
        // render after that step.
        glThread.clear();
        pacer.input(() -> glThread.add("touch"));
        check(surface.take().equals(List.of("queue", "queue")), "input queues the touch and a step");
        surface.runQueued();
        check(glThread.equals(List.of("touch", "idle step")), "the touch, then the step: " + glThread);
        check(surface.take().equals(List.of("render")), "a touch renders");
        glThread.clear();
        pacer.input(() -> glThread.add("photo tap"));
        surface.take();
        surface.runQueued();
        check(glThread.equals(List.of("photo tap", "idle step", "idle step")),
                "the tap, the step that answers, the step for the photo: " + glThread);
        check(surface.take().equals(List.of("queue", "render")),
                "the photo's step is an idle step, then a render");
        pacer.pause();
        glThread.clear();
        pacer.input(() -> glThread.add("touch"));
        surface.runQueued();
        check(glThread.equals(List.of("touch", "idle step")), "paused, input still reaches the GL thread");
        check(surface.take().equals(List.of("queue", "queue")), "paused, input renders nothing");
        pacer.resume();
        surface.take();

        pacer.afterStep(EngineRenderer.FRAME_ON_INPUT);
        check(surface.take().isEmpty() && surface.posted == null, "nothing changes: nothing until input");
        pacer.wake();
        check(surface.take().equals(List.of("render")), "input renders");

        pacer.afterStep(100);
        pacer.pause();
        check(surface.posted == null, "a pause withdraws the idle wake");
        pacer.afterStep(EngineRenderer.FRAME_NOW);
        pacer.wake();
        check(surface.take().equals(List.of("wake in 100")), "paused: nothing is rendered");
        pacer.resume();
        check(surface.take().equals(List.of("render")), "a resume renders once");

        List<String> wakes = new ArrayList<>();
        EngineRenderer.setWakeListener(() -> {
            synchronized (wakes) {
                wakes.add(Thread.currentThread().getName());
            }
        });
        NativeHooks.queueEngineWorkFromNativeThread();
        EngineRenderer.setWakeListener(null);
        check(wakes.equals(List.of("NativeThread")), "work queued on a native thread wakes the host there: " + wakes);
        check(NativeHooks.takeLog().length == 0, "pacing logs nothing");
    }
}
