// A bare Qt window of the main window's size, the start-up benchmark's baseline: it writes "cuadro"
// once its first frame is drawn and quits. With "--formulario" it shows a minimal sign-in form (a
// title, two fields, a button, a line of text): the least any window with text costs.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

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
    if (app.arguments().contains(QStringLiteral("--formulario"))) {
        auto* formulario = new QWidget;
        auto* columna = new QVBoxLayout(formulario);
        auto* titulo = new QLabel(QStringLiteral("Inicia sesión"));
        QFont grande = titulo->font();
        grande.setPointSize(20);
        grande.setBold(true);
        titulo->setFont(grande);
        columna->addWidget(titulo);
        columna->addWidget(new QLineEdit);
        columna->addWidget(new QLineEdit);
        columna->addWidget(new QPushButton(QStringLiteral("Entrar")));
        columna->addWidget(new QLabel(QStringLiteral("¿No tienes cuenta? Regístrate")));
        ventana.setCentralWidget(formulario);
    }
    ventana.show();
    return app.exec();
}
