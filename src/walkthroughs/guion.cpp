/*
 * Keeps the walkthrough log and draws its pictures. Each logged line joins the list in memory, the
 * log file is then rewritten from that list, and a signal passes the line on. Pictures come either
 * from a view laid out in a temporary frame or from a grab of the live window, and both end in
 * guardarFoto, which encodes a PNG and writes it to the pictures folder. A picture that fails is
 * reported as a log line, so callers get no result to check.
 */
#include "walkthroughs/guion.h"

#include "app/servicio.h"
#include "base/archivos.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "ui/colores.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListView>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cmath>

namespace {

// Applied on all four sides, so a view asked for at 1100 px gives a picture 1120 px wide.
constexpr int kMargenFoto = 10;
// A window this wide or narrower is a sheet or a popup, not the program's window.
constexpr int kAnchoVentana = 600;

// A list painted by its delegate is a scroll area: in a picture it shows every row instead, as tall
// as its rows together, with no scroll bars.
void altoDeLista(QWidget& vista)
{
    auto* lista = qobject_cast<QAbstractItemView*>(&vista);
    // Without a model there are no rows to measure, so such a list keeps its own size.
    if (!lista || !lista->model())
        return;
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const auto* columna = qobject_cast<QListView*>(lista);
    // QListView leaves its spacing on both sides of an item, so each row costs twice that. Three
    // rows of 20 with spacing 2 and a frame of 1 make 2 + 3 * 24 = 74.
    const int hueco = columna ? 2 * columna->spacing() : 0;
    int alto = 2 * lista->frameWidth();
    const int filas = lista->model()->rowCount(lista->rootIndex());
    for (int i = 0; i < filas; ++i)
        alto += lista->sizeHintForRow(i) + hueco;
    // An empty list without a frame adds up to 0; it still gets one pixel of height.
    lista->setFixedHeight(std::max(alto, 1));
}

QString noSalio(const QString& nombre)
{
    return QStringLiteral("foto ") + nombre + QStringLiteral(": no salió");
}

} // namespace

Guion& Guion::shared()
{
    return Programa::de<Guion>();
}

Guion::Guion(QObject* parent) : QObject(parent) {}

Guion::~Guion() = default;

std::optional<QString> Guion::fase()
{
    if (!credencialesDePrueba())
        return std::nullopt;
    const QString fase = qEnvironmentVariable("VRLN_GUION");
    if (fase.isEmpty())
        return std::nullopt;
    return fase;
}

QString Guion::archivoLog()
{
    return appSupport() + QStringLiteral("/guion.log");
}

QString Guion::carpetaFotos()
{
    return appSupport() + QStringLiteral("/fotos");
}

void Guion::log(const QString& linea)
{
    m_lineas << linea;
    // The whole log each time: a write that failed leaves nothing half-done, and the next one
    // carries its line.
    guardarArchivo(archivoLog(), m_lineas.join(u'\n').toUtf8());
    // Sent whether or not the write worked, and after it, so a listener that opens the file finds
    // this line there if it did.
    Q_EMIT lineaEscrita(linea);
}

QCoro::Task<bool> Guion::esperar(double segundos)
{
    // Cut to whole milliseconds, with a negative wait taken as none: 0.5 gives 500 and 1.2345
    // gives 1234.
    const auto ms = std::chrono::milliseconds(static_cast<qint64>(std::max(0.0, segundos) * 1000.0));
    co_return co_await Reloj::actual().esperar(ms);
}

bool Guion::guardarFoto(const QString& nombre, const QImage& imagen)
{
    if (imagen.isNull())
        return false;
    // Encoded in memory first, so a picture that fails to encode leaves the file on disk
    // untouched.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !imagen.save(&buffer, "PNG"))
        return false;
    const QString carpeta = carpetaFotos();
    QDir().mkpath(carpeta);
    return guardarArchivo(carpeta + u'/' + nombre + QStringLiteral(".png"), png, false);
}

void Guion::foto(const QString& nombre, std::unique_ptr<QWidget> vista, int ancho)
{
    if (!vista || ancho <= 0) {
        log(noSalio(nombre));
        return;
    }
    // Laid out as if shown, never on screen: the layouts settle only on a widget that is "shown".
    QWidget marco;
    marco.setAttribute(Qt::WA_DontShowOnScreen);
    marco.setAutoFillBackground(true);
    QPalette paleta = marco.palette();
    paleta.setColor(QPalette::Window, colores::fondo());
    marco.setPalette(paleta);
    auto* capa = new QVBoxLayout(&marco);
    capa->setContentsMargins(kMargenFoto, kMargenFoto, kMargenFoto, kMargenFoto);
    // The layout must not impose its own size limits on the frame, which is resized by hand below.
    capa->setSizeConstraint(QLayout::SetNoConstraint);
    vista->setFixedWidth(ancho);
    // Reaches only the view itself: a list nested inside it must have gone through todasLasFilas
    // before.
    altoDeLista(*vista);
    // The layout hands the view to the frame as its child, so it is destroyed with the frame when
    // this function ends.
    capa->addWidget(vista.release(), 0, Qt::AlignHCenter | Qt::AlignTop);
    const int anchoTotal = ancho + 2 * kMargenFoto;
    marco.show();
    capa->activate();
    int alto = capa->hasHeightForWidth() ? capa->totalHeightForWidth(anchoTotal) : capa->totalSizeHint().height();
    // Never below the margins plus one pixel, 21 in all, so an empty view still gives a valid
    // image.
    alto = std::max({alto, capa->totalMinimumSize().height(), 2 * kMargenFoto + 1});
    marco.resize(anchoTotal, alto);
    capa->activate();
    // Lets the events posted by showing and resizing arrive before anything is drawn.
    QCoreApplication::processEvents();

    QImage imagen(anchoTotal, marco.height(), QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(1);
    imagen.fill(colores::fondo());
    {
        QPainter pintor(&imagen);
        // Only the children are drawn, not the frame's own background: the fill above supplies
        // that colour, margins included. The enclosing block ends the painter before the image is
        // saved.
        marco.render(&pintor, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    marco.hide();
    if (!guardarFoto(nombre, imagen))
        log(noSalio(nombre));
}

void Guion::todasLasFilas(QWidget& vista)
{
    altoDeLista(vista);
}

QWidget* Guion::ventanaPrincipal()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !w->isMinimized() && w->frameGeometry().width() > kAnchoVentana)
            return w;
    }
    return nullptr;
}

void Guion::fotoVentana(const QString& nombre, const QString& rotulo)
{
    // Only the log lines take this name; the file is always called `nombre`.
    const QString enLog = rotulo.isEmpty() ? nombre : rotulo;
    QWidget* ventana = ventanaPrincipal();
    if (!ventana) {
        log(QStringLiteral("foto ") + enLog + QStringLiteral(": no hay ventana"));
        return;
    }
    const QImage imagen = ventana->grab().toImage();
    if (!guardarFoto(nombre, imagen)) {
        log(noSalio(enLog));
        return;
    }
    // The window's size in Qt's logical units. The grab follows the screen's scale, so at a scale
    // of 2 a window logged as 1280×800 gives a file of 2560×1600.
    log(QStringLiteral("foto ") + enLog + QStringLiteral(": ") + QString::number(ventana->width()) + u'\u00D7'
        + QString::number(ventana->height()));
}
