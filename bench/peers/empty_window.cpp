// The start-up peer: a Qt program that opens an empty window, measured by the same first-paint probe as
// the desktop program (SONDEL_QUIT_AFTER_PAINT).
#include <QApplication>
#include <QMainWindow>

#include "first_paint_probe.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Empty");
    window.resize(800, 600);
    sondel::app::quitAfterFirstPaintIfAsked(window);
    window.show();
    return application.exec();
}
