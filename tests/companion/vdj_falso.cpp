// A stand-in for VirtualDJ's main window under an X server, built as "VirtualDJ.exe" so that its
// process is named as Wine names VirtualDJ's. It opens one window at the frame its arguments give
// (x y width height) and obeys lines on its standard input: "mover x y width height", "esconder",
// "mostrar", "cerrar". Once its window is on screen it writes "lista" and the window's number.

#include <QByteArray>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

class Ventana final : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect todo(QPoint(), size());
        p.fillRect(todo, QColor(30, 32, 40));
        p.setPen(QColor(200, 200, 210));
        p.drawText(todo, Qt::AlignCenter, QStringLiteral("VirtualDJ"));
    }
    void exposeEvent(QExposeEvent* evento) override
    {
        QRasterWindow::exposeEvent(evento);
        if (isExposed() && !m_avisada) {
            m_avisada = true;
            std::printf("lista %llu\n", static_cast<unsigned long long>(winId()));
            std::fflush(stdout);
        }
    }

private:
    bool m_avisada = false;
};

QRect leerMarco(const QList<QByteArray>& partes, qsizetype desde)
{
    if (partes.size() < desde + 4)
        return {};
    return QRect(partes[desde].toInt(), partes[desde + 1].toInt(), partes[desde + 2].toInt(),
                 partes[desde + 3].toInt());
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QList<QByteArray> argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QByteArray(argv[i]);
    const QRect inicial = leerMarco(argumentos, 0);

    Ventana ventana;
    ventana.setTitle(QStringLiteral("VirtualDJ"));
    ventana.setGeometry(inicial.isValid() ? inicial : QRect(100, 100, 1200, 800));
    ventana.show();

    QByteArray pendiente;
    QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&entrada, &QSocketNotifier::activated, &app, [&] {
        char bloque[512];
        const ssize_t n = ::read(STDIN_FILENO, bloque, sizeof bloque);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pendiente.append(bloque, n);
        qsizetype fin;
        while ((fin = pendiente.indexOf('\n')) >= 0) {
            const QList<QByteArray> partes = pendiente.left(fin).simplified().split(' ');
            pendiente.remove(0, fin + 1);
            const QByteArray orden = partes.value(0);
            if (orden == "mover")
                ventana.setGeometry(leerMarco(partes, 1));
            else if (orden == "esconder")
                ventana.hide();
            else if (orden == "mostrar")
                ventana.show();
            else if (orden == "cerrar")
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
        }
    });
    return app.exec();
}
