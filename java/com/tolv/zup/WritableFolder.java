// The app's writable folder on a desktop, the one the engine uses: the system property
// "rondivel.writablePath" when the host sets it, else XDG_DATA_HOME/rondivel, else
// ~/.local/share/rondivel.
package com.tolv.zup;

import java.nio.file.Path;
import java.nio.file.Paths;

final class WritableFolder {
    private WritableFolder() {}

    static Path path() {
        String configured = System.getProperty("rondivel.writablePath");
        if (configured != null && !configured.isEmpty()) {
            return Paths.get(configured);
        }
        String dataHome = System.getenv("XDG_DATA_HOME");
        if (dataHome != null && !dataHome.isEmpty()) {
            return Paths.get(dataHome, "rondivel");
        }
        return Paths.get(System.getProperty("user.home"), ".local", "share", "rondivel");
    }
}
