// A bare Qt window of the main window's size, the start-up benchmark's baseline: it writes "cuadro"
// once its first frame is drawn and quits.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {
class Desnuda : public QMainWindow
{
protected:
    bool event(QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && !m_pintada) {
            m_pintada = true;
            QTimer::singleShot(0, qApp, [] {
                std::printf("cuadro\n");
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QMainWindow::event(evento);
    }

private:
    bool m_pintada = false;
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Desnuda ventana;
    ventana.resize(1240, 800);
    ventana.show();
    return app.exec();
}
