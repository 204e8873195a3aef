#include "banco_venues.h"

#include "../requests/leer_qr.h"
#include "requests/vistas/vistaqr.h"
#include "support/calma.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/escritorio_falso.h"
#include "support/notas.h"
#include "support/paneles_falsos.h"
#include "support/plazos.h"
#include "support/servicio_tarjeta.h"
#include "ui/cargadorimagenes.h"
#include "venues/tarjetaestado.h"
#include "venues/vistas/vistatarjeta.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

QJsonObject noche(const QJsonValue& ahora, const char* cuando, const char* venue, const char* ciudad, const char* tipo)
{
    QJsonObject o{{s("cuando"), s(cuando)}, {s("venue"), s(venue)}, {s("ciudad"), s(ciudad)}, {s("tipo"), s(tipo)}};
    if (!ahora.isUndefined())
        o.insert(s("ahora"), ahora);
    return o;
}

} // namespace

// The DJ card's sheet over the real model and venue store, against the fake service: what opening
// loads and checks, the slug check as the DJ types (on the test's clock), the link and its QR, the
// photo, the agenda, saving, and the pictures of its states.
class TstVistaTarjeta : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<ServicioTarjetaFalso> m_tarjeta;
    std::unique_ptr<BancoVenues> m_b;
    std::unique_ptr<TarjetaEstado> m_e;
    std::unique_ptr<CargadorImagenes> m_cargador;
    std::unique_ptr<VistaTarjeta> m_v;

    RelojFalso& reloj() { return m_b->k.b.reloj; }
    Avisos& avisos() { return m_b->avisos(); }
    QList<PeticionRecibida> revisiones() const { return m_tarjeta->pedidas(s("slug")); }

    // The sheet shown, its first load answered.
    VistaTarjeta& abrir(bool esperarCarga = true)
    {
        m_v = std::make_unique<VistaTarjeta>(*m_e, m_b->venues, avisos(), nullptr, m_cargador.get());
        m_v->show();
        if (esperarCarga) {
            if (!QTest::qWaitFor([this] { return m_e->cargado(); }, prueba::kPlazoCuelgue))
                qWarning("la tarjeta no cargó");
            // What the load woke has run too.
            (void)prueba::calma();
        }
        return *m_v;
    }
    QLineEdit* slug() const { return m_v->campo("slug"); }
    // Types the text into the slug field as the DJ would, key by key.
    void teclear(const QString& texto)
    {
        slug()->setFocus();
        slug()->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(slug(), Qt::Key_Backspace);
        else
            QTest::keyClicks(slug(), texto);
    }
    QPushButton* boton(const char* nombre) const { return m_v->findChild<QPushButton*>(QString::fromLatin1(nombre)); }
    bool botonesEnlace() const
    {
        return boton("copiar")->isEnabled() && boton("guardarQR")->isEnabled() && boton("abrir")->isEnabled();
    }
    bool ningunBotonEnlace() const
    {
        return !boton("copiar")->isEnabled() && !boton("guardarQR")->isEnabled() && !boton("abrir")->isEnabled();
    }
    qreal opacidadQR() const
    {
        auto* efecto = qobject_cast<QGraphicsOpacityEffect*>(m_v->findChild<VistaQR*>(s("qr"))->graphicsEffect());
        return efecto ? efecto->opacity() : -1;
    }
    QString textoDe(const char* nombre) const
    {
        auto* l = m_v->findChild<QLabel*>(QString::fromLatin1(nombre));
        return l && l->isVisibleTo(m_v.get()) ? l->text() : QString();
    }
    // The colour in the middle of the card's photo.
    QColor colorFoto() const
    {
        QWidget* foto = m_v->findChild<QWidget*>(s("foto"));
        const QImage img = foto->grab().toImage();
        return img.pixelColor(img.width() / 2, img.height() / 2);
    }
    void guardarCartaCon(const char* slugGuardado)
    {
        m_tarjeta->tarjeta = QJsonObject{{s("slug"), s(slugGuardado)}, {s("estilo"), s("Salsa · Bodas")},
                                         {s("instagram"), s("@djluna")}, {s("whatsapp"), s("17875550123")}};
    }
    QString archivo(const QString& nombre, const QByteArray& datos)
    {
        const QString ruta = m_hogar->en(nombre);
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(datos);
        return ruta;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        m_tarjeta = std::make_unique<ServicioTarjetaFalso>(m_servicio);
        m_e = std::make_unique<TarjetaEstado>(m_b->k.b.cuenta);
        m_cargador = std::make_unique<CargadorImagenes>(QString());
        // Every picture the sheet shows comes from this machine: the profile photo in green, the
        // uploaded one in red.
        m_servicio.ruta(s("GET"), s("/fotos/perfil.png"), RespuestaFalsa::crudo(prueba::png(64, 64, Qt::green)));
        m_servicio.ruta(s("GET"), s("/fotos/subida.png"), RespuestaFalsa::crudo(prueba::png(64, 64, Qt::red)));
        m_tarjeta->foto = m_servicio.url(s("/fotos/perfil.png")).toString();
        m_perfiles->urlImagen = m_servicio.url(s("/fotos/subida.png")).toString();
    }
    void cleanup()
    {
        m_v.reset();
        m_cargador.reset();
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_e.reset();
        m_b.reset();
        m_tarjeta.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // Until the first load is in, only the spinner; the frame is there from the start.
    void primeraCarga()
    {
        guardarCartaCon("dj-luna");
        m_tarjeta->retener.insert(QString());
        VistaTarjeta& v = abrir(false);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QCOMPARE(v.size(), QSize(660, 700));
        QVERIFY(v.isModal());
        auto* paginas = v.findChild<QStackedWidget*>();
        QVERIFY(paginas);
        QVERIFY(paginas->currentWidget()->findChild<QProgressBar*>(s("cargando")));
        QCOMPARE(v.findChild<QLabel*>(s("titulo"))->text(), s("Mi tarjeta"));
        QVERIFY(boton("cerrar")->isVisible());
        prueba::captura(v, s("tarjeta-primera-carga.png"));
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(paginas->currentIndex() == 1);
        QCOMPARE(slug()->text(), s("dj-luna"));
        QCOMPARE(v.findChild<QLineEdit*>(s("estilo"))->text(), s("Salsa · Bodas"));
        QCOMPARE(v.findChild<QLineEdit*>(s("whatsapp"))->text(), s("+17875550123"));
        QVERIFY(!v.sinGuardar());
        // A saved slug is not checked; with no verdict "Guardar" is there.
        reloj().avanzar(1s);
        QCOMPARE(revisiones().size(), 0);
        QVERIFY(boton("guardar")->isEnabled());
        QVERIFY(botonesEnlace());
        QCOMPARE(opacidadQR(), 1.0);
        QCOMPARE(v.enlace(), m_tarjeta->url(s("dj-luna")));
        QCOMPARE(v.findChild<VistaQR*>(s("qr"))->texto(), v.enlace());
        QCOMPARE(textoDe("enlace"), s("vireluna.example/dj/dj-luna"));
        QCOMPARE(textoDe("base"), s("vireluna.example/dj/"));
    }

    // A first load that gets no card says so, with nothing to save, and "Reintentar" asks again:
    // never a spinner for good.
    // A 200 whose reply does not read is the same failure: never an empty card ready to save.
    void primeraCargaFallida_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("el servicio falla") << 500 << QByteArray();
        QTest::newRow("la ruta no existe") << 404 << QByteArray();
        QTest::newRow("una página web") << 200 << QByteArray("<!DOCTYPE html><html><body>Hola</body></html>");
        QTest::newRow("tipos equivocados") << 200 << QByteArray(R"({"tarjeta":["dj-luna"],"url":5,"agenda":"hoy"})");
        QTest::newRow("una lista") << 200 << QByteArray(R"([{"tarjeta":{"slug":"dj-luna"}}])");
        QTest::newRow("NaN") << 200 << QByteArray(R"({"tarjeta":{"slug":"dj-luna"},"venues_directorio":NaN})");
        QTest::newRow("1e999") << 200 << QByteArray(R"({"tarjeta":{"slug":"dj-luna"},"venues_directorio":1e999})");
        QTest::newRow("anidado sin fin")
            << 200 << QByteArray(QByteArray("{\"tarjeta\":") + QByteArray(100000, '[') + QByteArray(100000, ']') + '}');
    }
    void primeraCargaFallida()
    {
        QFETCH(int, codigo);
        QFETCH(QByteArray, cuerpo);
        guardarCartaCon("dj-luna");
        m_tarjeta->codigoDe.insert(QString(), codigo);
        if (!cuerpo.isEmpty())
            m_tarjeta->cuerpoDe.insert(QString(), cuerpo);
        VistaTarjeta& v = abrir(false);
        auto* paginas = v.findChild<QStackedWidget*>();
        QVERIFY(paginas);
        QTRY_COMPARE(paginas->currentWidget()->objectName(), s("falloCarga"));
        QVERIFY(!boton("guardar")->isEnabled());
        QCOMPARE(m_tarjeta->pedidas(QString()).size(), 1);
        prueba::captura(v, s("tarjeta-carga-fallida.png"));
        m_tarjeta->codigoDe.remove(QString());
        m_tarjeta->cuerpoDe.remove(QString());
        boton("reintentar")->click();
        QTRY_COMPARE(paginas->currentIndex(), 1);
        QCOMPARE(m_tarjeta->pedidas(QString()).size(), 2);
        QCOMPARE(slug()->text(), s("dj-luna"));
        QVERIFY(boton("guardar")->isEnabled());
    }

    // A card without slug gets the service's suggestion, checked at once.
    void sugerenciaRevisadaYa()
    {
        m_tarjeta->ocupados.insert(s("dj-luna"));
        VistaTarjeta& v = abrir();
        QCOMPARE(slug()->text(), s("dj-luna"));
        QTRY_COMPARE(revisiones().size(), 1);
        QCOMPARE(revisiones().constFirst().formulario, (QList<QPair<QString, QString>>{{s("slug"), s("dj-luna")}}));
        QTRY_COMPARE(v.slugLibre(), std::optional<bool>(false));
        QCOMPARE(v.slugMsg(), s("Ese nombre ya lo tiene otro DJ."));
        QVERIFY(!boton("guardar")->isEnabled());
        QVERIFY(ningunBotonEnlace());
        QCOMPARE(opacidadQR(), 0.45);
        QCOMPARE(v.enlace(), m_tarjeta->base + s("dj-luna"));
        prueba::captura(v, s("tarjeta-slug-tomado.png"));
        teclear(s("dj-sol"));
        reloj().avanzar(VistaTarjeta::kPausaRevision);
        QTRY_COMPARE(v.slugLibre(), std::optional<bool>(true));
        QVERIFY(boton("guardar")->isEnabled());
        prueba::captura(v, s("tarjeta-nueva-sugerencia-libre.png"));
    }

    // One check 450 ms after the last keystroke, with the text exactly as typed; the line names the
    // service's form only when it differs from the typed text in lower case.
    void revisarAlParar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("misma forma") << s("DJ-X") << s("¡Está libre!");
        QTest::newRow("otra forma") << s("DJ X") << s("Quedaría así: djx · ¡Está libre!");
    }
    void revisarAlParar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        guardarCartaCon("dj-luna");
        VistaTarjeta& v = abrir();
        slug()->setFocus();
        slug()->selectAll();
        // Each key 200 ms after the one before: every pending check is called off by the next key.
        for (qsizetype i = 0; i < texto.size(); ++i) {
            if (i > 0)
                reloj().avanzar(200ms);
            QTest::keyClicks(slug(), QString(texto.at(i)));
        }
        reloj().avanzar(VistaTarjeta::kPausaRevision - 1ms);
        // Time for a request that left to arrive.
        QTest::qWait(100);
        QCOMPARE(revisiones().size(), 0);
        reloj().avanzar(1ms);
        QTRY_COMPARE(revisiones().size(), 1);
        QCOMPARE(revisiones().constFirst().campo(s("slug")), texto);
        QTRY_COMPARE(v.slugMsg(), mensaje);
        QCOMPARE(v.slugLibre(), std::optional<bool>(true));
        QCOMPARE(textoDe("veredicto"), mensaje);
        QCOMPARE(v.enlace(), m_tarjeta->base + texto.toLower());
        reloj().avanzar(2s);
        QCOMPARE(revisiones().size(), 1);
    }

    // A blank field and the saved slug clear the verdict and send nothing.
    void sinNadaQueRevisar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("vacío") << QString();
        QTest::newRow("espacios y tabuladores") << s("  \t ");
        QTest::newRow("el guardado") << s("dj-luna");
    }
    void sinNadaQueRevisar()
    {
        QFETCH(QString, texto);
        guardarCartaCon("dj-luna");
        m_tarjeta->ocupados.insert(s("otro"));
        VistaTarjeta& v = abrir();
        teclear(s("otro"));
        reloj().avanzar(VistaTarjeta::kPausaRevision);
        QTRY_COMPARE(v.slugLibre(), std::optional<bool>(false));
        teclear(s("otra"));
        // Changed again before the check: that one is called off too.
        reloj().avanzar(100ms);
        if (texto.isEmpty()) {
            teclear(QString());
        } else {
            // A tab cannot be typed into a field (it moves the focus): the field reports the edit.
            slug()->setText(texto);
            Q_EMIT slug()->textEdited(texto);
        }
        QCOMPARE(slug()->text(), texto);
        QCOMPARE(v.slugLibre(), std::nullopt);
        QCOMPARE(v.slugMsg(), QString());
        reloj().avanzar(2s);
        QTest::qWait(50);
        QTRY_COMPARE(revisiones().size(), 1);
        // Its answer is in.
        QVERIFY(prueba::calma());
        QCOMPARE(boton("guardar")->isEnabled(), texto == s("dj-luna"));
    }

    // The answer for an older text arrives last: it is dropped.
    void veredictoViejoDescartado()
    {
        guardarCartaCon("dj-luna");
        m_tarjeta->ocupados.insert(s("ab"));
        VistaTarjeta& v = abrir();
        m_tarjeta->retener.insert(s("slug"));
        teclear(s("ab"));
        reloj().avanzar(VistaTarjeta::kPausaRevision);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        teclear(s("abc"));
        reloj().avanzar(VistaTarjeta::kPausaRevision);
        QTRY_COMPARE(m_servicio.retenidas(), 2);
        m_servicio.soltarRetenida(1);
        QTRY_COMPARE(v.slugLibre(), std::optional<bool>(true));
        m_servicio.soltarRetenida(0);
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTRY_COMPARE(v.slugLibre(), std::optional<bool>(true));
        QCOMPARE(v.slugMsg(), s("¡Está libre!"));
        QVERIFY(boton("guardar")->isEnabled());
    }

    // Unsaved changes dim the QR and turn the link's buttons off, whatever the field.
    void cambiosApaganElEnlace_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::newRow("slug") << s("slug");
        QTest::newRow("estilo") << s("estilo");
        QTest::newRow("whatsapp") << s("whatsapp");
        QTest::newRow("contratar") << s("contratar");
        QTest::newRow("usar la de mi perfil") << s("usarPerfil");
    }
    void cambiosApaganElEnlace()
    {
        QFETCH(QString, campo);
        guardarCartaCon("dj-luna");
        QJsonObject t = *m_tarjeta->tarjeta;
        t.insert(s("foto"), m_perfiles->urlImagen);
        m_tarjeta->tarjeta = t;
        VistaTarjeta& v = abrir();
        QVERIFY(botonesEnlace());
        QVERIFY(!v.findChild<QLabel*>(s("sinGuardar"))->isVisibleTo(&v));
        if (campo == s("usarPerfil")) {
            QVERIFY(boton("usarPerfil")->isVisibleTo(&v));
            QTest::mouseClick(boton("usarPerfil"), Qt::LeftButton);
            QCOMPARE(v.copia().foto, QString());
            QVERIFY(!boton("usarPerfil")->isVisibleTo(&v));
        } else {
            QLineEdit* c = v.campo(campo.toLatin1().constData());
            c->setFocus();
            c->end(false);
            QTest::keyClicks(c, s("Z"));
        }
        QVERIFY(v.sinGuardar());
        QVERIFY(ningunBotonEnlace());
        QCOMPARE(opacidadQR(), 0.45);
        QVERIFY(v.findChild<QLabel*>(s("sinGuardar"))->isVisibleTo(&v));
        QCOMPARE(v.enlace(), campo == s("slug") ? m_tarjeta->base + s("dj-lunaz") : m_tarjeta->url(s("dj-luna")));
        if (campo == s("estilo"))
            prueba::captura(v, s("tarjeta-cambios-sin-guardar.png"));
    }

    // The link's three buttons: the full address on the clipboard and the short one in the note; the
    // browser only for http and https.
    void copiarYAbrir_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("abre");
        QTest::newRow("https") << s("https://vireluna.example/dj/") << true;
        QTest::newRow("archivo") << s("file:///etc/dj/") << false;
    }
    void copiarYAbrir()
    {
        QFETCH(QString, base);
        QFETCH(bool, abre);
        m_tarjeta->base = base;
        guardarCartaCon("dj-luna");
        EscritorioFalso escritorio;
        NotasVistas notas(avisos());
        VistaTarjeta& v = abrir();
        QTest::mouseClick(boton("copiar"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), base + s("dj-luna"));
        QCOMPARE(notas.notas, QStringList(s("Enlace copiado: vireluna.example/dj/dj-luna")));
        QTest::mouseClick(boton("abrir"), Qt::LeftButton);
        QCOMPARE(escritorio.abiertas, abre ? QList<QUrl>{QUrl(base + s("dj-luna"))} : QList<QUrl>{});
        QVERIFY(v.isVisible());
    }

    // "Guardar QR…": PNG only, the saved slug made one safe name, a file that reads back as the link.
    void guardarQR_data()
    {
        QTest::addColumn<QString>("slugGuardado");
        QTest::addColumn<QString>("propuesto");
        QTest::newRow("simple") << s("dj-luna") << s("QR tarjeta dj-luna.png");
        QTest::newRow("con barras") << s("dj/luna:x") << s("QR tarjeta dj luna x.png");
    }
    void guardarQR()
    {
        QFETCH(QString, slugGuardado);
        QFETCH(QString, propuesto);
        m_tarjeta->tarjeta = QJsonObject{{s("slug"), slugGuardado}};
        PanelesFalsos paneles;
        NotasVistas notas(avisos());
        VistaTarjeta& v = abrir();
        QVERIFY(boton("guardarQR")->isEnabled());
        // Cancelled: nothing.
        QTest::mouseClick(boton("guardarQR"), Qt::LeftButton);
        QCOMPARE(paneles.preguntas.mid(1), (QStringList{propuesto, s("png")}));
        QCOMPARE(notas.notas, QStringList());
        const QString ruta = m_hogar->en(s("mi qr.png"));
        paneles.respuesta = ruta;
        QTest::mouseClick(boton("guardarQR"), Qt::LeftButton);
        QCOMPARE(notas.notas, QStringList(s("QR guardado: mi qr.png")));
        QImage imagen;
        QVERIFY(imagen.load(ruta, "PNG"));
        QCOMPARE(prueba::leerQR(imagen), std::optional<QString>(m_e->url()));
        // A write that fails notes nothing.
        paneles.respuesta = archivo(s("bloque"), "x") + s("/qr.png");
        QTest::mouseClick(boton("guardarQR"), Qt::LeftButton);
        QCOMPARE(notas.notas.size(), 1);
        QVERIFY(v.isVisible());
    }

    // The photo goes up through the venue store: "Subiendo…" meanwhile, the address in the copy
    // afterwards; a refused one leaves the copy alone.
    void subirFoto()
    {
        guardarCartaCon("dj-luna");
        PanelesFalsos paneles;
        VistaTarjeta& v = abrir();
        QVERIFY(!boton("usarPerfil")->isVisibleTo(&v));
        QCOMPARE(textoDe("ayudaFoto"), s("Sin foto propia, sale la de tu perfil de DJ."));
        QTRY_COMPARE(colorFoto(), QColor(Qt::green));
        paneles.respuesta = archivo(s("yo.png"), prueba::png(40, 40));
        m_perfiles->retener = true;
        QTest::mouseClick(boton("subirFoto"), Qt::LeftButton);
        QCOMPARE(paneles.preguntas.value(0), s("Escoge la foto de tu tarjeta"));
        QVERIFY(v.subiendo());
        QCOMPARE(boton("subirFoto")->text(), s("Subiendo…"));
        QVERIFY(!boton("subirFoto")->isEnabled());
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!v.subiendo());
        QCOMPARE(v.copia().foto, m_perfiles->urlImagen);
        QCOMPARE(boton("subirFoto")->text(), s("Subir foto…"));
        QVERIFY(boton("usarPerfil")->isVisibleTo(&v));
        QCOMPARE(textoDe("ayudaFoto"), s("Esta foto sale solo en tu tarjeta."));
        QTRY_COMPARE(colorFoto(), QColor(Qt::red));
        QVERIFY(v.sinGuardar());
        QTest::mouseClick(boton("usarPerfil"), Qt::LeftButton);
        QTRY_COMPARE(colorFoto(), QColor(Qt::green));
        QCOMPARE(v.copia().foto, QString());

        // Too large: the store says so; the copy keeps the photo it had.
        m_perfiles->retener = false;
        paneles.respuesta = archivo(s("otra.png"), prueba::png(40, 40));
        QTest::mouseClick(boton("subirFoto"), Qt::LeftButton);
        QTRY_COMPARE(v.copia().foto, m_perfiles->urlImagen);
        QByteArray grande(4 * 1024 * 1024 + 1, 'x');
        paneles.respuesta = archivo(s("grande.png"), grande);
        QTest::mouseClick(boton("subirFoto"), Qt::LeftButton);
        QTRY_VERIFY(!v.subiendo());
        QCOMPARE(v.copia().foto, m_perfiles->urlImagen);
        QCOMPARE(avisos().aviso(), std::optional<QString>(s("La imagen es muy grande (máximo 4 MB).")));
    }

    // What the public page lists now: "● Ahora" only for the JSON true, missing keys as empty
    // texts; the two texts of an empty agenda; the line about time zones always.
    void agenda_data()
    {
        QTest::addColumn<QJsonArray>("agenda");
        QTest::addColumn<int>("venues");
        QTest::addColumn<QString>("vacia");
        QTest::addColumn<int>("ahoras");
        QTest::newRow("sin venues") << QJsonArray() << 0
                                    << s("Aquí salen las noches de tus venues con «Aparecer en el directorio» marcado. "
                                         "Todavía no tienes ninguno.")
                                    << 0;
        QTest::newRow("sin noches") << QJsonArray() << 2
                                    << s("Tus venues del directorio no tienen noches en las próximas 3 semanas.") << 0;
        QTest::newRow("noches") << QJsonArray{noche(true, "Hoy 9:00 pm", "Bar Luna", "Ponce", "karaoke"),
                                              noche(s("1"), "vie 10:00 pm", "La Terraza", "San Juan", "salsa"),
                                              noche(QJsonValue::Undefined, "sáb 8:00 pm", "El Patio", "Caguas", "bodas"),
                                              QJsonObject{{s("venue"), 5}}}
                                << 3 << QString() << 1;
    }
    void agenda()
    {
        QFETCH(QJsonArray, agenda);
        QFETCH(int, venues);
        QFETCH(QString, vacia);
        QFETCH(int, ahoras);
        guardarCartaCon("dj-luna");
        m_tarjeta->agenda = agenda;
        m_tarjeta->venuesDirectorio = venues;
        if (!agenda.isEmpty())
            m_tarjeta->enVivo = s("Bar Luna");
        VistaTarjeta& v = abrir();
        QWidget* caja = v.findChild<QWidget*>(s("agenda"));
        const QList<QWidget*> filas = caja->findChildren<QWidget*>(s("noche"));
        QCOMPARE(filas.size(), agenda.size());
        QCOMPARE(textoDe("agendaVacia"), vacia);
        QCOMPARE(caja->findChildren<QLabel*>(s("ahora")).size(), ahoras);
        QVERIFY(!textoDe("zonasAgenda").isEmpty());
        if (!agenda.isEmpty()) {
            // The live one first in its row; missing texts show empty.
            const QList<QLabel*> primera = filas.at(0)->findChildren<QLabel*>();
            QCOMPARE(primera.value(0)->text(), s("● Ahora"));
            QCOMPARE(filas.at(0)->findChild<QLabel*>(s("cuando"))->text(), s("Hoy 9:00 pm"));
            QCOMPARE(filas.at(0)->findChild<QLabel*>(s("donde"))->text(), s("Bar Luna · Ponce"));
            QCOMPARE(filas.at(0)->findChild<QLabel*>(s("tipo"))->text(), s("karaoke"));
            QCOMPARE(filas.at(3)->findChild<QLabel*>(s("donde"))->text(), s(" · "));
            QCOMPARE(textoDe("enVivo"), s("● En vivo en Bar Luna: tu tarjeta abre directo para pedir"));
            // The agenda at the bottom of the form, in the picture.
            auto* forma = v.findChild<QScrollArea*>(s("forma"));
            forma->ensureWidgetVisible(caja);
            prueba::captura(v, s("tarjeta-agenda-en-vivo.png"));
        } else {
            QCOMPARE(textoDe("enVivo"), QString());
        }
    }

    // A clean save: the service's version in the form, the note with the short address, the sheet
    // still open. With notices: both listed, no note. A failed one keeps what the DJ typed.
    void guardar_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QJsonArray>("errores");
        QTest::addColumn<QStringList>("avisos");
        QTest::newRow("limpio") << 200 << QJsonArray() << QStringList();
        QTest::newRow("con avisos") << 200 << QJsonArray{s("Tu Instagram no parece un usuario."), s("Falta tu estilo.")}
                                    << QStringList{s("Tu Instagram no parece un usuario."), s("Falta tu estilo.")};
        QTest::newRow("sin red") << 0 << QJsonArray() << QStringList(s("No se pudo guardar (código 0)."));
    }
    void guardar()
    {
        QFETCH(int, codigo);
        QFETCH(QJsonArray, errores);
        QFETCH(QStringList, avisos);
        guardarCartaCon("dj-luna");
        m_tarjeta->errores = errores;
        if (codigo != 200)
            m_tarjeta->codigoDe.insert(s("guardar"), codigo);
        NotasVistas notas(this->avisos());
        VistaTarjeta& v = abrir();
        teclear(s("DJ-Sol"));
        QLineEdit* estilo = v.campo("estilo");
        estilo->setFocus();
        estilo->selectAll();
        QTest::keyClicks(estilo, s("Merengue"));
        m_tarjeta->retener.insert(s("guardar"));
        // Return presses "Guardar".
        QTest::keyClick(estilo, Qt::Key_Return);
        QVERIFY(v.guardando());
        QCOMPARE(boton("guardar")->text(), s("Guardando…"));
        QVERIFY(!boton("guardar")->isEnabled());
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!v.guardando());
        QCOMPARE(v.avisos(), avisos);
        const QList<QLabel*> lineas = v.findChild<QWidget*>(s("avisos"))->findChildren<QLabel*>(s("aviso"));
        QCOMPARE(lineas.size(), avisos.size());
        QCOMPARE(v.slugLibre(), std::nullopt);
        QVERIFY(v.isVisible());
        if (codigo == 200) {
            QCOMPARE(slug()->text(), s("dj-sol"));
            QVERIFY(!v.sinGuardar());
            QCOMPARE(v.enlace(), m_tarjeta->url(s("dj-sol")));
            QVERIFY(botonesEnlace());
            QCOMPARE(notas.notas, avisos.isEmpty() ? QStringList(s("Tu tarjeta quedó lista: vireluna.example/dj/dj-sol"))
                                                   : QStringList());
        } else {
            QCOMPARE(slug()->text(), s("DJ-Sol"));
            QCOMPARE(v.copia().estilo, s("Merengue"));
            QVERIFY(v.sinGuardar());
            QCOMPARE(notas.notas, QStringList());
        }
        if (!avisos.isEmpty()) {
            v.findChild<QScrollArea*>(s("forma"))->ensureWidgetVisible(lineas.constLast());
            prueba::captura(v, s("tarjeta-avisos-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')
                                   + s(".png"));
        }
    }

    // Opened again: the model's last card at once, and what the DJ types before the load returns
    // stays.
    void segundaAperturaGuardaLoTecleado()
    {
        guardarCartaCon("dj-luna");
        {
            abrir();
            m_v.reset();
        }
        m_tarjeta->tarjeta = QJsonObject{{s("slug"), s("dj-luna")}, {s("estilo"), s("Cumbia")}};
        m_tarjeta->retener.insert(QString());
        VistaTarjeta& v = abrir(false);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QCOMPARE(slug()->text(), s("dj-luna"));
        QCOMPARE(v.campo("estilo")->text(), s("Salsa · Bodas"));
        QVERIFY(!v.sinGuardar());
        QLineEdit* insta = v.campo("instagram");
        insta->setFocus();
        insta->selectAll();
        QTest::keyClicks(insta, s("@otra"));
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(m_e->t().estilo, s("Cumbia"));
        QTRY_COMPARE(insta->text(), s("@otra"));
        QCOMPARE(v.copia().instagram, s("@otra"));
        QCOMPARE(v.copia().estilo, s("Salsa · Bodas"));
        QCOMPARE(revisiones().size(), 0);
    }

    // The frame on its own, as a sheet without a main button uses it: its size, title and body;
    // Return closes nothing, Escape does.
    void marcoSinBotonPrincipal()
    {
        HojaMarco hoja(s("Informe de la noche"), QSize(520, 480));
        auto* cuerpo = new QLabel(s("cuerpo"));
        hoja.ponerCuerpo(cuerpo);
        hoja.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hoja));
        QCOMPARE(hoja.size(), QSize(520, 480));
        QCOMPARE(hoja.titulo()->text(), s("Informe de la noche"));
        QCOMPARE(hoja.cuerpo(), cuerpo);
        QCOMPARE(cuerpo->parentWidget(), &hoja);
        QCOMPARE(hoja.findChildren<QPushButton*>().size(), 1);
        QTest::keyClick(&hoja, Qt::Key_Return);
        QVERIFY(hoja.isVisible());
        QTest::keyClick(&hoja, Qt::Key_Escape);
        QVERIFY(!hoja.isVisible());
        QCOMPARE(hoja.result(), int(QDialog::Rejected));
    }

    // Escape closes the sheet without saving.
    void escapeCierra()
    {
        guardarCartaCon("dj-luna");
        VistaTarjeta& v = abrir();
        teclear(s("otra"));
        QTest::keyClick(&v, Qt::Key_Escape);
        QVERIFY(!v.isVisible());
        QCOMPARE(v.result(), int(QDialog::Rejected));
        QCOMPARE(m_tarjeta->pedidas(s("guardar")).size(), 0);
    }
};

QTEST_MAIN(TstVistaTarjeta)
#include "tst_vistatarjeta.moc"
