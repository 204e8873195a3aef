#include "admin/admin.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/marcoadm.h"
#include "admin/vistas/rejillaadm.h"
#include "admin/vistas/tablaadm.h"
#include "admin/vistas/tarjetaadm.h"
#include "admin/vistas/vistaadmresumen.h"
#include "app/accesoadmin.h"
#include "app/estadovecinos.h"
#include "app/navegacion.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "support/captura.h"
#include "support/texto_visto.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"
#include "ui/letras.h"
#include "window/barralateral.h"
#include "window/modelobarra.h"
#include "window/vecinosventana.h"

#include "banco_admin.h"
#include "support/plazos.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;

namespace {

QJsonObject objeto(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A reply with every figure of the summary.
const char* const kCompleta = R"({"hora":"2025-03-01 14:22:05","alertas":["3 cobros fallaron hoy","El pool no sube desde el martes"],
  "mrr_real":1234.5,"mrr":999,"reales":{"al_dia":120,"impago":4,"cancelo":7},
  "cuentas":{"pago":130,"pase":22,"gratis":300,"sin nivel":"15"},"altas7":9,"bajas7":2,"cobrado7":"845.25",
  "fallidos7":3,"nuevos7":57,"ultima_subida":"2025-02-27 09:10:00","comentarios_sin_atender":2})";

} // namespace

// The staff widgets and the summary screen, offscreen, on the fake service: the widgets' edge cases,
// the summary's cards for each kind of reply, when it loads, what a failed load keeps, the badges it
// sets and where its cards lead.
class TstPantallasAdmin : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<BancoAdmin> m_b;

    // Staff, with the poll's first summary answered.
    void personal()
    {
        QVERIFY(m_b->comprobar());
        QVERIFY(m_b->adm.esAdmin());
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 1);
    }

    std::unique_ptr<VistaAdmResumen> mostrar()
    {
        auto v = std::make_unique<VistaAdmResumen>(m_b->adm, m_b->nucleo.nav);
        v->resize(820, 760);
        v->show();
        return v;
    }

    // A summary shown and loaded with `respuesta`.
    std::unique_ptr<VistaAdmResumen> resumen(const QJsonObject& respuesta)
    {
        m_b->falso.responder(QStringLiteral("resumen"), RespuestaFalsa::json(respuesta));
        const int antes = m_b->cuantas(QStringLiteral("resumen"));
        auto v = mostrar();
        if (!QTest::qWaitFor([&] { return m_b->cuantas(QStringLiteral("resumen")) == antes + 1 && !v->carga().cargando(); }, prueba::kPlazoCuelgue))
            return nullptr;
        return v;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(prueba::arrancarServicio(m_servicio));
        aplicarAparienciaOscura(*qApp);
    }

    void init()
    {
        m_b = std::make_unique<BancoAdmin>(m_servicio);
        QVERIFY(m_b->leida && m_b->cuenta.dentro());
    }
    void cleanup()
    {
        QVERIFY(m_b->terminarPendientes());
        m_b.reset();
    }

    void cabecera()
    {
        int veces = 0;
        CabeceraAdm c(QStringLiteral("Resumen"), QString(), [&veces] { ++veces; });
        c.show();
        QCOMPARE(c.titulo(), QStringLiteral("Resumen"));
        QCOMPARE(c.sub(), QString());
        const int alto = c.sizeHint().height();
        c.setSub(QStringLiteral("Al 2025-03-01 14:22"));
        QCOMPARE(c.sub(), QStringLiteral("Al 2025-03-01 14:22"));
        // An empty line under the title keeps its place.
        QCOMPARE(c.sizeHint().height(), alto);
        QCOMPARE(c.botonActualizar()->text(), QStringLiteral("Actualizar"));
        QTest::mouseClick(c.botonActualizar(), Qt::LeftButton);
        QCOMPARE(veces, 1);
        // A table's title over it: bold, and the service's words as written.
        std::unique_ptr<QLabel> titulo(MarcoAdm::tituloSeccion(QStringLiteral("<b>Pagos</b>"), &c));
        QVERIFY(titulo->font().bold());
        QCOMPARE(prueba::loQueSeVe(titulo.get()), QStringLiteral("<b>Pagos</b>"));
    }

    // A long figure shrinks down to 60 % on one line, then wraps onto a second; a third is cut.
    void valorQueEncoge_data()
    {
        QTest::addColumn<QString>("valor");
        // The width given, as a share of the figure's width at full size.
        QTest::addColumn<double>("parte");
        QTest::addColumn<double>("escalaMinima");
        QTest::addColumn<double>("escalaMaxima");
        QTest::addColumn<int>("lineas");
        QTest::addColumn<bool>("cortado");
        QTest::newRow("cabe") << "$12.50" << 1.0 << 1.0 << 1.0 << 1 << false;
        QTest::newRow("encoge") << "$1234567.89" << 0.8 << 0.6 << 0.8 << 1 << false;
        QTest::newRow("dos líneas") << "$1234567.89 de 12 meses" << 0.45 << 0.6 << 0.6 << 2 << false;
        QTest::newRow("cortado") << "$1234567.89 de 12 meses y más" << 0.15 << 0.6 << 0.6 << 2 << true;
    }
    void valorQueEncoge()
    {
        QFETCH(QString, valor);
        QFETCH(double, parte);
        QFETCH(double, escalaMinima);
        QFETCH(double, escalaMaxima);
        QFETCH(int, lineas);
        QFETCH(bool, cortado);
        ValorAdm v;
        v.setText(valor);
        const int completo = static_cast<int>(std::ceil(QFontMetricsF(v.font()).horizontalAdvance(valor)));
        const ValorAdm::Disposicion d = v.disposicion(static_cast<int>(completo * parte));
        QVERIFY2(d.escala >= escalaMinima - 1e-9 && d.escala <= escalaMaxima + 1e-9, qPrintable(QString::number(d.escala)));
        QCOMPARE(d.lineas, lineas);
        QCOMPARE(d.cortado, cortado);
    }

    // Cards of a grid keep one height, an empty remark or a long figure included; only a card with
    // an action does anything when clicked.
    void tarjetas()
    {
        int tocadas = 0;
        RejillaAdm rejilla;
        auto* con = new TarjetaAdm(QStringLiteral("Cobrado (7 días)"), QStringLiteral("$845.25"), QStringLiteral("3 fallidos"),
                                   [&tocadas] { ++tocadas; });
        auto* sin = new TarjetaAdm(QStringLiteral("Altas (7 días)"), QStringLiteral("9"), QString());
        auto* larga = new TarjetaAdm(QStringLiteral("Entra al mes (real)"), QStringLiteral("$123456789012345.67 al mes"),
                                     QStringLiteral("solo los que están al día"));
        for (TarjetaAdm* t : {con, sin, larga})
            rejilla.agregar(t);
        rejilla.resize(560, 300);
        rejilla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rejilla));
        QCOMPARE(rejilla.columnas(), 3);
        QVERIFY(con->height() >= TarjetaAdm::kAltoMinimo);
        QCOMPARE(sin->height(), con->height());
        QCOMPARE(larga->height(), con->height());
        QCOMPARE(con->y(), sin->y());
        QVERIFY(con->tocable());
        QVERIFY(!sin->tocable());
        QTest::mouseClick(con, Qt::LeftButton);
        QCOMPARE(tocadas, 1);
        QTest::mouseClick(sin, Qt::LeftButton);
        QCOMPARE(tocadas, 1);
        QCOMPARE(sin->focusPolicy(), Qt::NoFocus);
        QCOMPARE(larga->etiquetaValor()->disposicion(larga->etiquetaValor()->width()).lineas, 2);
        prueba::captura(rejilla, QStringLiteral("admin-tarjetas.png"));
    }

    void columnasDeLaRejilla_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("columnas");
        QTest::newRow("estrecha") << 100 << 1;
        QTest::newRow("una justa") << 170 << 1;
        QTest::newRow("casi dos") << 349 << 1;
        QTest::newRow("dos") << 350 << 2;
        QTest::newRow("tres") << 530 << 3;
        QTest::newRow("cuatro") << 710 << 4;
    }
    void columnasDeLaRejilla()
    {
        QFETCH(int, ancho);
        QFETCH(int, columnas);
        QCOMPARE(DisposicionTarjetas::columnasPara(ancho), columnas);
    }

    // Headings without rows show only "Nada que enseñar.".
    void tablaVacia()
    {
        TablaAdm t({QStringLiteral("DJ"), QStringLiteral("Correo")}, {});
        t.show();
        QVERIFY(t.vacia());
        QVERIFY(t.etiquetaVacia()->isVisible());
        QCOMPARE(t.etiquetaVacia()->text(), QStringLiteral("Nada que enseñar."));
        QVERIFY(!t.vista()->isVisible());
        t.setFilas({{QStringLiteral("Ana"), QStringLiteral("ana@x")}});
        QVERIFY(!t.etiquetaVacia()->isVisible());
        QVERIFY(t.vista()->isVisible());
    }

    // A column is as wide as its widest line (never narrower, or its last letter would wrap out of
    // sight) up to the limit past which it wraps; a row is as tall as its most broken cell, three
    // lines at most. Latin texts are summed letter by letter, other scripts shaped whole.
    void anchoYAltoDeLasCeldas_data()
    {
        QTest::addColumn<QStringList>("celdas");
        QTest::addColumn<int>("lineas");
        QTest::newRow("latina") << QStringList{QStringLiteral("Ana María Ñandú")} << 1;
        QTest::newRow("la segunda línea más ancha") << QStringList{QStringLiteral("Ana\nAna María Rodríguez Ñandú")} << 2;
        QTest::newRow("griego tras una línea latina") << QStringList{QStringLiteral("Ana\nΕλληνικά κείμενο μακρύ")} << 2;
        QTest::newRow("griego en medio de la línea") << QStringList{QStringLiteral("Ana Ελληνικά María José")} << 1;
        QTest::newRow("la celda más ancha, en otra fila") << QStringList{QStringLiteral("Ana"), QStringLiteral("Bea Beatriz Bermúdez")} << 1;
        QTest::newRow("más ancha que el límite") << QStringList{QStringLiteral("mucho texto ").repeated(6)} << 2;
        QTest::newRow("tres líneas como mucho") << QStringList{QStringLiteral("a\nb\nc\nd\ne")} << 3;
    }
    void anchoYAltoDeLasCeldas()
    {
        QFETCH(QStringList, celdas);
        QFETCH(int, lineas);
        TablaAdm::Filas filas;
        for (const QString& c : celdas)
            filas << QStringList{c};
        TablaAdm t({QStringLiteral("DJ")}, filas);
        TablaAdm una({QStringLiteral("DJ")}, {{QStringLiteral("x")}});
        const QFontMetrics fm(t.vista()->font());
        int ancho = QFontMetrics(t.vista()->horizontalHeader()->font()).horizontalAdvance(QStringLiteral("DJ"));
        for (const QString& c : celdas)
            for (const QString& l : c.split(u'\n'))
                ancho = std::max(ancho, fm.horizontalAdvance(l));
        ancho = std::min(ancho, int(TablaAdm::kAnchoMaximo));
        // The column holds the text and the room between columns (14 pixels); letters summed one by
        // one may come to a few pixels more than the shaped line, never less.
        const int texto = t.vista()->columnWidth(0) - 14;
        QVERIFY2(texto >= ancho && texto <= ancho + 3, qPrintable(QStringLiteral("%1 for %2").arg(texto).arg(ancho)));
        const int fila = celdas.size() - 1;
        QCOMPARE(t.vista()->rowHeight(fila), una.vista()->rowHeight(0) + (lineas - 1) * fm.lineSpacing());
    }

    // A click on row i calls alTocar(i); without it a click only selects. Short rows leave their
    // last cells empty, long rows add columns without a heading; Ctrl+C copies the selected cells.
    void tablaConFilas()
    {
        QList<int> tocadas;
        TablaAdm::Filas filas;
        for (int i = 0; i < 5; ++i)
            filas << QStringList{QStringLiteral("DJ %1").arg(i), QStringLiteral("dj%1@x").arg(i), QStringLiteral("pago")};
        filas[1] = QStringList{QStringLiteral("Corto")};
        filas[2] << QStringLiteral("extra");
        TablaAdm t({QStringLiteral("DJ"), QStringLiteral("Correo"), QStringLiteral("Nivel")}, filas,
                   [&tocadas](int i) { tocadas << i; });
        t.resize(600, 300);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QAbstractItemModel* m = t.vista()->model();
        QCOMPARE(m->columnCount(), 4);
        QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QString());
        QCOMPARE(m->index(1, 2).data().toString(), QString());
        QCOMPARE(m->index(2, 3).data().toString(), QStringLiteral("extra"));
        // Every row shows: the screen scrolls, not the table.
        QVERIFY(t.vista()->height() >= t.vista()->horizontalHeader()->height() + 5 * t.vista()->rowHeight(0));
        QTest::mouseClick(t.vista()->viewport(), Qt::LeftButton, {}, t.vista()->visualRect(m->index(3, 1)).center());
        QCOMPARE(tocadas, QList<int>{3});

        TablaAdm sin({QStringLiteral("DJ"), QStringLiteral("Correo")},
                     {{QStringLiteral("Ana"), QStringLiteral("ana@x")}, {QStringLiteral("Bea"), QStringLiteral("bea@x")}});
        sin.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sin));
        QAbstractItemModel* ms = sin.vista()->model();
        QTest::mouseClick(sin.vista()->viewport(), Qt::LeftButton, {}, sin.vista()->visualRect(ms->index(0, 0)).center());
        QTest::mouseClick(sin.vista()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          sin.vista()->visualRect(ms->index(1, 1)).center());
        QTest::keySequence(sin.vista(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Ana\tana@x\nBea\tbea@x"));
        prueba::captura(t, QStringLiteral("admin-tabla.png"));
    }

    // A cell as the table paints it, against the same text drawn and wrapped by QPainter in the same
    // box: one line of Latin text, drawn from its glyphs, comes out in the same place and on the same
    // lines; a text wider than its box, a broken one or one in another script still wraps and shows.
    void celdaPintada_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("latina") << QStringLiteral("dj42@correo.example");
        QTest::newRow("con tildes") << QStringLiteral("Ana María Ñandú, Bogotá");
        QTest::newRow("más ancha que la celda") << QStringLiteral("Ciudad de México, con una nota larga que no cabe en una línea");
        QTest::newRow("partida") << QStringLiteral("Ana\nBea");
        QTest::newRow("griego") << QStringLiteral("Ελληνικά κείμενο");
        QTest::newRow("vacía") << QString();
    }
    void celdaPintada()
    {
        QFETCH(QString, texto);
        TablaAdm t({QStringLiteral("DJ")}, {{texto}});
        const QAbstractItemView* vista = t.vista();
        QStyleOptionViewItem opcion;
        opcion.font = vista->font();
        opcion.palette = vista->palette();
        opcion.state = QStyle::State_Enabled;
        opcion.rect = QRect(0, 0, 320, 3 * QFontMetrics(opcion.font).lineSpacing() + 10);
        // The text's box: 5 pixels above and below, the 14 between columns on the right.
        const QRect caja = opcion.rect.adjusted(0, 5, -14, -5);
        QImage pintada(opcion.rect.size(), QImage::Format_RGB32);
        pintada.fill(Qt::white);
        {
            QPainter p(&pintada);
            vista->itemDelegate()->paint(&p, opcion, vista->model()->index(0, 0));
        }
        QImage esperada(opcion.rect.size(), QImage::Format_RGB32);
        esperada.fill(Qt::white);
        {
            QPainter p(&esperada);
            p.setFont(opcion.font);
            p.setPen(opcion.palette.color(QPalette::WindowText));
            p.setClipRect(caja);
            p.drawText(caja, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, texto);
        }
        const auto tinta = [&caja](const QImage& im, int* puntos) {
            QRect r;
            *puntos = 0;
            for (int y = caja.top(); y <= caja.bottom(); ++y)
                for (int x = caja.left(); x <= caja.right(); ++x)
                    if (im.pixel(x, y) != qRgb(255, 255, 255)) {
                        r |= QRect(x, y, 1, 1);
                        ++*puntos;
                    }
            return r;
        };
        int puntosPintados = 0;
        int puntosEsperados = 0;
        const QRect pintado = tinta(pintada, &puntosPintados);
        const QRect esperado = tinta(esperada, &puntosEsperados);
        QCOMPARE(pintado.isEmpty(), texto.isEmpty());
        // The same lines at the same height; across, kerning may move a letter by a subpixel.
        QCOMPARE(pintado.top(), esperado.top());
        QCOMPARE(pintado.bottom(), esperado.bottom());
        QVERIFY2(std::abs(pintado.left() - esperado.left()) <= 1 && std::abs(pintado.right() - esperado.right()) <= 2,
                 qPrintable(QStringLiteral("%1 for %2").arg(pintado.left()).arg(esperado.left())));
        int distintos = 0;
        for (int y = caja.top(); y <= caja.bottom(); ++y)
            for (int x = caja.left(); x <= caja.right(); ++x)
                distintos += pintada.pixel(x, y) != esperada.pixel(x, y);
        QVERIFY2(distintos <= puntosEsperados / 5, qPrintable(QStringLiteral("%1 of %2").arg(distintos).arg(puntosEsperados)));
    }

    // A table given its rows before it shows, in a screen wider than its columns, is laid out once:
    // its height is its final one from the start. Its width then known, a screen narrower than its
    // columns adds the bar it scrolls sideways with.
    void alturaAntesDeMostrarse()
    {
        // Columns wider together than a widget is before its first layout (640), narrower than the screen.
        QStringList columnas;
        int ancho = 0;
        std::unique_ptr<TablaAdm> tabla;
        while (ancho <= 700) {
            columnas << QStringLiteral("Columna con un título largo %1").arg(columnas.size());
            tabla = std::make_unique<TablaAdm>(columnas, TablaAdm::Filas{columnas});
            ancho = 0;
            for (int c = 0; c < columnas.size(); ++c)
                ancho += tabla->vista()->columnWidth(c);
        }
        QVERIFY2(ancho < 1000, qPrintable(QString::number(ancho)));
        TablaAdm::Filas filas;
        for (int i = 0; i < 40; ++i)
            filas << columnas;
        QWidget ventana;
        auto* columna = new QVBoxLayout(&ventana);
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        auto* t = new TablaAdm(columnas, filas);
        area->setWidget(t);
        columna->addWidget(area);
        const int alto = t->vista()->height();
        ventana.resize(1200, 500);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(t->vista()->height(), alto);
        QCOMPARE(t->vista()->horizontalScrollBar()->maximum(), 0);

        ventana.resize(400, 500);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(t->vista()->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(t->vista()->height(), alto + t->vista()->horizontalScrollBar()->sizeHint().height());
    }

    // Each kind of reply and the cards it gives (the header is card -1).
    void tarjetasDelResumen_data()
    {
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<int>("tarjeta");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("sub");
        QTest::newRow("hora") << R"({"hora":"2025-03-01 14:22:05"})" << -1 << "" << "Al 2025-03-01 14:22";
        QTest::newRow("sin hora") << "{}" << -1 << "" << "Al —";
        QTest::newRow("mrr_real 0 antes que mrr") << R"({"mrr_real":0,"mrr":99})" << 0 << "$0.00" << "solo los que están al día";
        QTest::newRow("mrr sin mrr_real") << R"({"mrr":12.5})" << 0 << "$12.50" << "solo los que están al día";
        QTest::newRow("mrr_real nulo") << R"({"mrr_real":null,"mrr":99})" << 0 << "$0.00" << "solo los que están al día";
        QTest::newRow("al día") << R"({"reales":{"al_dia":5},"cuentas":{"pago":8}})" << 1 << "5" << "suscriptores reales";
        QTest::newRow("sin reales, pago") << R"({"cuentas":{"pago":8}})" << 1 << "8" << "suscriptores reales";
        QTest::newRow("sin reales, impago vacío") << R"({"cuentas":{"pago":8}})" << 2 << "—" << "impagos y fallas";
        QTest::newRow("sin reales, cancelo vacío") << R"({"cuentas":{"pago":8}})" << 3 << "—" << "les queda tiempo";
        QTest::newRow("reales en lista") << R"({"reales":[{"impago":4}]})" << 2 << "—" << "impagos y fallas";
        QTest::newRow("pase") << R"({"cuentas":{"pase":"22"}})" << 4 << "22" << "fin de semana gratis";
        QTest::newRow("gratis 12 + texto 3") << R"({"cuentas":{"gratis":12,"sin nivel":"3"}})" << 5 << "15" << "cuentas gratis";
        QTest::newRow("gratis texto 12 + 3") << R"({"cuentas":{"gratis":"12","sin nivel":3}})" << 5 << "15" << "cuentas gratis";
        QTest::newRow("gratis sin sin nivel") << R"({"cuentas":{"gratis":12}})" << 5 << "12" << "cuentas gratis";
        QTest::newRow("gratis con letras") << R"({"cuentas":{"gratis":"doce","sin nivel":3}})" << 5 << "3" << "cuentas gratis";
        QTest::newRow("sin cuentas") << "{}" << 5 << "0" << "cuentas gratis";
        QTest::newRow("altas") << R"({"altas7":9})" << 6 << "9" << "primer pago";
        QTest::newRow("bajas") << R"({"bajas7":"2"})" << 7 << "2" << "dejaron de pagar";
        QTest::newRow("cobrado") << R"({"cobrado7":"845.25","fallidos7":3})" << 8 << "$845.25" << "3 fallidos";
        QTest::newRow("sin fallidos") << R"({"cobrado7":10})" << 8 << "$10.00" << "— fallidos";
        QTest::newRow("última subida") << R"({"nuevos7":57,"ultima_subida":"2025-03-01 10:00:00"})" << 9 << "57"
                                       << "última: 2025-03-01";
        QTest::newRow("sin subida") << "{}" << 9 << "—" << "última: —";
        QTest::newRow("sin pase") << "{}" << 4 << "—" << "fin de semana gratis";
        QTest::newRow("sin altas ni bajas") << "{}" << 7 << "—" << "dejaron de pagar";
        QTest::newRow("sin comentarios") << "{}" << 10 << "—" << "sin atender";
        QTest::newRow("fallidos en blanco") << R"({"fallidos7":""})" << 8 << "$0.00" << "— fallidos";
        QTest::newRow("comentarios") << R"({"comentarios_sin_atender":2})" << 10 << "2" << "sin atender";
        QTest::newRow("objeto donde va texto") << R"({"altas7":{"n":1}})" << 6 << "—" << "primer pago";
        QTest::newRow("número grande") << R"({"nuevos7":1e20})" << 9 << "100000000000000000000" << "última: —";
    }
    void tarjetasDelResumen()
    {
        QFETCH(QString, respuesta);
        QFETCH(int, tarjeta);
        QFETCH(QString, valor);
        QFETCH(QString, sub);
        personal();
        auto v = resumen(objeto(respuesta.toUtf8().constData()));
        QVERIFY(v);
        QCOMPARE(v->tarjetas().size(), 11);
        if (tarjeta < 0) {
            QCOMPARE(v->cabecera()->titulo(), QStringLiteral("Resumen"));
            QCOMPARE(v->cabecera()->sub(), sub);
            return;
        }
        QCOMPARE(v->tarjetas().at(tarjeta)->valor(), valor);
        QCOMPARE(v->tarjetas().at(tarjeta)->sub(), sub);
    }

    void alertas_data()
    {
        QTest::addColumn<QString>("alertas");
        QTest::addColumn<QStringList>("lineas");
        QTest::newRow("dos") << R"(["uno","dos"])" << QStringList{QStringLiteral("⚠️ uno"), QStringLiteral("⚠️ dos")};
        QTest::newRow("vacía") << "[]" << QStringList();
        QTest::newRow("ausente") << "" << QStringList();
        QTest::newRow("texto") << R"("uno")" << QStringList();
        QTest::newRow("con un número") << R"(["uno",2])" << QStringList();
    }
    void alertas()
    {
        QFETCH(QString, alertas);
        QFETCH(QStringList, lineas);
        personal();
        const QByteArray json = alertas.isEmpty() ? QByteArray("{}") : "{\"alertas\":" + alertas.toUtf8() + "}";
        auto v = resumen(objeto(json.constData()));
        QVERIFY(v);
        QCOMPARE(v->alertas(), lineas);
        QCOMPARE(v->findChild<QWidget*>(QStringLiteral("alertasAdm"))->isVisible(), !lineas.isEmpty());
    }

    // Loads when shown, at each tick while shown and on "Actualizar"; none once hidden or gone.
    void cuandoCarga()
    {
        personal();
        auto v = resumen(objeto(kCompleta));
        QVERIFY(v);
        const auto pedidas = [this] { return m_b->cuantas(QStringLiteral("resumen")); };
        QCOMPARE(pedidas(), 2);
        // Tick 1: the screen alone; tick 2: the screen and the poll.
        m_b->reloj.avanzar(60s);
        QTRY_COMPARE(pedidas(), 3);
        m_b->reloj.avanzar(60s);
        QTRY_COMPARE(pedidas(), 5);
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_COMPARE(pedidas(), 6);
        QTRY_VERIFY(!v->carga().cargando());
        v->hide();
        m_b->reloj.avanzar(60s);
        QTest::qWait(50);
        QTRY_COMPARE(pedidas(), 6);
        v.reset();
        m_b->reloj.avanzar(60s);
        QTRY_COMPARE(pedidas(), 7);
        QTest::qWait(50);
        QTRY_COMPARE(pedidas(), 7);
    }

    // A failed load keeps what showed and says why under the header; the badges keep theirs.
    void cargaFallida()
    {
        m_b->falso.encolar(QStringLiteral("resumen"), RespuestaFalsa::json(objeto(R"({"comentarios_sin_atender":5,"reales":{"impago":6}})")));
        personal();
        QTRY_COMPARE(m_b->adm.pendientes(), qint64(5));
        m_b->falso.encolar(QStringLiteral("resumen"), RespuestaFalsa::json(objeto(kCompleta), 500));
        auto v = mostrar();
        QTRY_VERIFY(!v->carga().cargando() && m_b->cuantas(QStringLiteral("resumen")) == 2);
        QVERIFY(v->lineaFallo()->isVisible());
        QCOMPARE(v->lineaFallo()->text(), QStringLiteral("No se pudo actualizar (error 500)."));
        // Nothing was given: nothing is shown as if it were a figure.
        for (TarjetaAdm* t : v->tarjetas())
            QCOMPARE(t->valor(), QString());
        QCOMPARE(m_b->adm.pendientes(), qint64(5));
        QCOMPARE(m_b->adm.impago(), qint64(6));
        prueba::captura(*v, QStringLiteral("admin-resumen-fallo.png"));

        m_b->falso.responder(QStringLiteral("resumen"), RespuestaFalsa::json(objeto(kCompleta)));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_VERIFY(!v->lineaFallo()->isVisible());
        QCOMPARE(v->tarjetas().at(0)->valor(), QStringLiteral("$1234.50"));
        QCOMPARE(m_b->adm.pendientes(), qint64(2));
        QCOMPARE(m_b->adm.impago(), qint64(4));

        RespuestaFalsa cortada;
        cortada.noHttp = true;
        m_b->falso.responder(QStringLiteral("resumen"), cortada);
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_VERIFY(v->lineaFallo()->isVisible());
        QCOMPARE(v->lineaFallo()->text(), QStringLiteral("Sin conexión con el servicio."));
        QCOMPARE(v->tarjetas().at(0)->valor(), QStringLiteral("$1234.50"));
        QCOMPARE(v->cabecera()->sub(), QStringLiteral("Al 2025-03-01 14:22"));
        QCOMPARE(m_b->adm.pendientes(), qint64(2));
        QCOMPARE(m_b->adm.impago(), qint64(4));
    }

    // Each good load sets both badges, 0 for a figure missing or unreadable.
    void insignias()
    {
        personal();
        auto v = resumen(objeto(kCompleta));
        QVERIFY(v);
        QCOMPARE(m_b->adm.impago(), qint64(4));
        QCOMPARE(m_b->adm.pendientes(), qint64(2));
        QCOMPARE(m_b->nucleo.estado.adminImpago(), qint64(4));
        QCOMPARE(m_b->nucleo.estado.adminPendientes(), qint64(2));
        m_b->falso.responder(QStringLiteral("resumen"),
                             RespuestaFalsa::json(objeto(R"({"reales":{"impago":"4.0"},"comentarios_sin_atender":null})")));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_COMPARE(m_b->adm.impago(), qint64(0));
        QCOMPARE(m_b->adm.pendientes(), qint64(0));
    }

    // Where each card leads; the two member cards hand the search their filter first.
    void tarjetasAbren_data()
    {
        QTest::addColumn<int>("tarjeta");
        // -1: the card opens nothing.
        QTest::addColumn<int>("pantalla");
        QTest::addColumn<QString>("filtro");
        using P = PantallaAdmin;
        QTest::newRow("entra al mes") << 0 << int(P::suscriptores) << "gratis";
        QTest::newRow("pagando") << 1 << int(P::suscriptores) << "gratis";
        QTest::newRow("impago") << 2 << int(P::suscriptores) << "gratis";
        QTest::newRow("cancelaron") << 3 << int(P::suscriptores) << "gratis";
        QTest::newRow("con el pase") << 4 << int(P::djs) << "pase";
        QTest::newRow("gratis") << 5 << int(P::djs) << "gratis";
        QTest::newRow("altas") << 6 << -1 << "gratis";
        QTest::newRow("bajas") << 7 << -1 << "gratis";
        QTest::newRow("cobrado") << 8 << int(P::dinero) << "gratis";
        QTest::newRow("música nueva") << 9 << int(P::subidas) << "gratis";
        QTest::newRow("comentarios") << 10 << int(P::comentarios) << "gratis";
    }
    void tarjetasAbren()
    {
        QFETCH(int, tarjeta);
        QFETCH(int, pantalla);
        QFETCH(QString, filtro);
        personal();
        m_b->nucleo.nav.setSeccion(Seccion::admin(PantallaAdmin::resumen));
        // The search was last used with another filter.
        m_b->adm.setFiltro(QStringLiteral("gratis"));
        auto v = resumen(objeto(kCompleta));
        QVERIFY(v);
        QTest::mouseClick(v->tarjetas().at(tarjeta), Qt::LeftButton);
        const Seccion esperada = pantalla < 0 ? Seccion::admin(PantallaAdmin::resumen) : Seccion::admin(PantallaAdmin(pantalla));
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(esperada));
        QCOMPARE(m_b->adm.filtro(), filtro);
    }

    // What the service writes shows as written: markup in a warning, a figure or the time is text.
    void textosDelServicioComoTexto()
    {
        personal();
        auto v = resumen(objeto(R"({"hora":"<b>2025</b>-03-01 14:22","alertas":["<img src='http://127.0.0.1:9/x.png'>",
          "<a href='http://127.0.0.1:9'>pagar</a>"],"altas7":"<i>9</i>","ultima_subida":"<u>x</u>",
          "reales":{"al_dia":"<h1>5</h1>"}})"));
        QVERIFY(v);
        const QList<QLabel*> etiquetas = v->findChildren<QLabel*>();
        QVERIFY(etiquetas.size() > 30);
        for (const QLabel* l : etiquetas)
            QCOMPARE(prueba::loQueSeVe(l), l->text());
        QVERIFY(v->alertas().contains(QStringLiteral("⚠️ <img src='http://127.0.0.1:9/x.png'>")));
        QCOMPARE(v->tarjetas().at(6)->valor(), QStringLiteral("<i>9</i>"));
        // The first 16 characters, markup counted as text.
        QCOMPARE(v->cabecera()->sub(), QStringLiteral("Al <b>2025</b>-03-0"));
    }

    // Pictures to look at: the summary with warnings, while its first load runs, and the sidebar's
    // staff group with both badges.
    void capturas()
    {
        personal();
        auto v = resumen(objeto(kCompleta));
        QVERIFY(v);
        prueba::captura(*v, QStringLiteral("admin-resumen.png"));
        v.reset();

        RespuestaFalsa lenta = RespuestaFalsa::json(objeto(kCompleta));
        lenta.retener = true;
        m_b->falso.encolar(QStringLiteral("resumen"), lenta);
        auto cargando = mostrar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(cargando->indicador()->isVisible());
        prueba::captura(*cargando, QStringLiteral("admin-resumen-cargando.png"));
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!cargando->indicador()->isVisible());
        cargando.reset();

        partes::interfaz::instalar(m_b->nucleo.programa);
        m_b->nucleo.programa.crear<VecinosVentana>();
        Descargas dl(m_b->nucleo.avisos);
        QVERIFY(prueba::terminar(dl.esperarCarga()));
        Catalogo cat(m_b->cuenta, m_b->nucleo.nav, dl);
        QTRY_COMPARE(m_b->nucleo.estado.adminImpago(), qint64(4));
        auto* modelo = new ModeloBarra(cat, dl, m_b->nucleo.acceso, m_b->nucleo.nav, m_b->nucleo.estado);
        {
            BarraLateral barra(modelo, m_b->nucleo.nav, nullptr);
            barra.resize(260, 900);
            barra.show();
            QVERIFY(QTest::qWaitForWindowExposed(&barra));
            prueba::captura(barra, QStringLiteral("admin-insignias.png"));
        }
        QVERIFY(prueba::terminar(dl.esperarGuardado()));
    }
};

QTEST_MAIN(TstPantallasAdmin)
#include "tst_pantallasadmin.moc"
