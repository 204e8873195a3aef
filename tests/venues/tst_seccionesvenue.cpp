/*
 * Exercises the parts of the venue editor that shape its public face, in both directions: clicks
 * and keys must land in the host's copy of the profile, and a change made with a.editar() must
 * show in the widgets. What would leave the program is caught by fakes: PanelesFalsos answers the
 * file panels and notes their questions, EscritorioFalso collects the opened addresses,
 * NotasVistas the messages, and ServicioFalso plays the server. These helpers are created in the
 * test before the click that needs them. The two previews also take a Perfil, loaded by dj(), for
 * the DJ's name.
 */
#include "banco_venues.h"

#include "app/perfil.h"
#include "app/servicio.h"
#include "requests/vistas/vistaqr.h"
#include "support/anfitrion_seccion.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/notas.h"
#include "support/paneles_falsos.h"
#include "support/plazos.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "venues/directorio.h"
#include "venues/vistas/logoremoto.h"
#include "venues/vistas/secciondirectorio.h"
#include "venues/vistas/seccionenlaces.h"
#include "venues/vistas/seccionnombrelogo.h"
#include "venues/vistas/seccionqr.h"
#include "venues/vistas/secciontelefono.h"
#include "venues/vistas/tarjetadirectorio.h"
#include "venues/vistas/vistapreviapagina.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <qrencode.h>

#include <memory>

namespace {

// The expected texts hold accents, emoji and quotes like « as UTF-8, and are decoded as such
// before they are compared.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// The full address and the short one differ on purpose, so a test can tell which of them is shown,
// copied or opened. There is no logo, and usarLogo is set to false explicitly, so that an upload
// can be seen to turn it on.
PerfilVenue cafeSol()
{
    PerfilVenue p;
    p.id = s("v7");
    p.nombre = s("Café Sol");
    p.url = s("https://pide.example/p/cafe-sol-7Hk2");
    p.corta = s("pide.example/cs7");
    p.pais = s("PR");
    p.paisNombre = s("Puerto Rico");
    p.ciudad = s("San Juan");
    p.direccion = s("Calle Loíza 1500");
    p.usarLogo = false;
    return p;
}

// What makes this the DJ's own profile is venue = false. The name "Luna" stays in the data, but
// the file panel's message and the QR file name are expected to say "Yo como DJ".
PerfilVenue yoComoDj()
{
    PerfilVenue p = cafeSol();
    p.venue = false;
    p.id = s("yo");
    p.nombre = s("Luna");
    return p;
}

// Counts hidden parents up to the host but not whether the host's window itself is on screen.
bool visible(const QWidget* w, const QWidget* anfitrion)
{
    return w->isVisibleTo(anfitrion);
}

} // namespace

// The venue sections for what the public sees, each alone on a host's copy: the name and the logo
// with its upload against the fake service, the phone, the directory listing and its address, the
// links, the QR (clipboard, the saved PNG module by module, its note or warning, opening the page),
// and the previews of the public page and of the directory card.
class TstSeccionesVenue : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Destroyed in reverse order of declaration, the same order in which cleanup() resets them.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;
    std::unique_ptr<CargadorImagenes> m_cargador;

    QString archivoImagen()
    {
        // The picture is written to the temporary home and closed on return, so the upload can
        // read it from the path at once.
        const QString ruta = m_hogar->en(s("logo.png"));
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write(prueba::png(30, 20));
        return ruta;
    }
    SeccionNombreLogo& nombreLogo(AnfitrionSeccion& a)
    {
        // The loader is passed as a bare pointer and must outlive the section; m_cargador keeps it
        // until cleanup(), when the test's host is already gone.
        return a.poner(new SeccionNombreLogo(a.copia, m_b->venues, nullptr, m_cargador.get()));
    }
    // A DJ whose display name the service says.
    std::unique_ptr<Perfil> dj(const QString& nombre)
    {
        // The name is served before cargar() asks for it. The result is nullptr when the load
        // fails, so callers check it first. The previews take this Perfil by reference, which is
        // why the tests declare it before the host: locals go in reverse order, and the host with
        // its previews goes first.
        m_servicio.ruta(s("GET"), s("/wp-json/vrln/v1/dj/me"), RespuestaFalsa::json({{s("name"), nombre}}));
        auto p = std::make_unique<Perfil>(m_b->k.b.cuenta, m_b->avisos());
        if (!prueba::terminar(p->cargar()))
            return nullptr;
        return p;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        // Runs before each data row too, so neither a logo nor an upload carries over from one row
        // to the next.
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        m_cargador = std::make_unique<CargadorImagenes>(QString());
    }
    void cleanup()
    {
        // A check that failed may have left a reply held. Holding stops first and the release
        // follows, otherwise the wait for free turns below could not end well.
        m_perfiles->retener = false;
        m_servicio.soltarRetenidas();
        // The turns are shared by the whole process and outlive a test. The released requests need
        // the event loop to finish and give theirs back, so this waits before the objects they use
        // are dropped.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_cargador.reset();
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // --- Name and logo ------------------------------------------------------------------------

    // No logo: the placeholder, "Subir logo…", no "Quitar", the switch off limits; the name field
    // for a real venue only, and its edits reach the copy.
    void sinLogo()
    {
        AnfitrionSeccion a(cafeSol(), s("Nombre y logo"));
        SeccionNombreLogo& n = nombreLogo(a);
        a.show();
        QVERIFY(visible(n.campoNombre(), &a));
        QVERIFY(n.caja()->vacio());
        QCOMPARE(n.botonSubir()->text(), s("Subir logo…"));
        QVERIFY(!visible(n.botonQuitar(), &a));
        QVERIFY(!n.interruptorLogo()->isEnabled());
        // Selecting the text first makes the typing replace "Café Sol" instead of adding to it.
        n.campoNombre()->selectAll();
        QTest::keyClicks(n.campoNombre(), s("Bar Luna"));
        QCOMPARE(a.perfil().nombre, s("Bar Luna"));
        prueba::captura(a, s("venues_nombrelogo.png"));

        AnfitrionSeccion yo(yoComoDj(), s("Logo"));
        SeccionNombreLogo& m = nombreLogo(yo);
        yo.show();
        // The DJ's own profile has no name to edit here, so the field must be hidden and not just
        // disabled.
        QVERIFY(!visible(m.campoNombre(), &yo));
        prueba::captura(yo, s("venues_nombrelogo_yo.png"));
    }

    // An upload: "Subiendo…" and disabled while it runs (a second press does nothing), then the
    // logo and its switch on, over the edits made meanwhile; the chooser's message names the profile.
    void subida_data()
    {
        QTest::addColumn<bool>("venue");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("venue") << true << s("Escoge el logo de Café Sol");
        QTest::newRow("yo como DJ") << false << s("Escoge el logo de Yo como DJ");
    }
    void subida()
    {
        QFETCH(bool, venue);
        QFETCH(QString, mensaje);
        PanelesFalsos paneles;
        paneles.respuesta = archivoImagen();
        AnfitrionSeccion a(venue ? cafeSol() : yoComoDj());
        SeccionNombreLogo& n = nombreLogo(a);
        a.show();
        // The reply is held from before the click, so the states in between can be checked without
        // racing the server.
        m_perfiles->retener = true;
        QTest::mouseClick(n.botonSubir(), Qt::LeftButton);
        // True as soon as the click returns: the mark is set before the event loop runs again,
        // which leaves no gap for a second press.
        QVERIFY(n.subiendo());
        QCOMPARE(n.botonSubir()->text(), s("Subiendo…"));
        QVERIFY(!n.botonSubir()->isEnabled());
        QTest::mouseClick(n.botonSubir(), Qt::LeftButton);
        // One file choice leaves two entries, the message being the first. A second panel would
        // have left more.
        QCOMPARE(paneles.preguntas.size(), 2);
        QCOMPARE(paneles.preguntas.constFirst(), mensaje);
        QTRY_COMPARE(m_servicio.retenidas(), 1);

        // Changes the copy while the upload runs. The reply must be written over the copy as it is
        // by then: the phone has to stay, and usarLogo has to go from false to true.
        a.editar([](PerfilVenue& v) {
            v.telefono = s("787-555-0100");
            v.usarLogo = false;
        });
        // Created before the release, so that the change at the end of the upload cannot slip past
        // it.
        QSignalSpy fin(&n, &SeccionNombreLogo::subiendoChanged);
        m_servicio.soltarRetenidas();
        QVERIFY(fin.wait(prueba::kPlazoCuelgue));
        QVERIFY(!n.subiendo());
        // One request for two presses: the second one did not wait in line either.
        QCOMPARE(m_perfiles->acciones(s("imagen")).size(), 1);
        QCOMPARE(a.perfil().logo, m_perfiles->urlImagen);
        QVERIFY(a.perfil().usarLogo);
        QCOMPARE(a.perfil().telefono, s("787-555-0100"));
        QCOMPARE(n.botonSubir()->text(), s("Cambiar logo…"));
        QVERIFY(n.botonSubir()->isEnabled());
        QVERIFY(visible(n.botonQuitar(), &a));
        QVERIFY(n.interruptorLogo()->isEnabled());
        QVERIFY(n.interruptorLogo()->isChecked());
    }

    // A cancelled choice or a failed upload leaves the logo as it was.
    void sinSubida_data()
    {
        QTest::addColumn<bool>("elegir");
        QTest::addColumn<int>("codigo");
        QTest::newRow("cancelada") << false << 200;
        QTest::newRow("fallida") << true << 500;
    }
    void sinSubida()
    {
        QFETCH(bool, elegir);
        QFETCH(int, codigo);
        PanelesFalsos paneles;
        if (elegir)
            paneles.respuesta = archivoImagen();
        // The fake service answers the image action with this status. In the cancelled row no
        // request is made, so the value plays no part there.
        m_perfiles->codigoDe.insert(s("imagen"), codigo);
        PerfilVenue p = cafeSol();
        p.logo = s("https://img.example/antes.png");
        AnfitrionSeccion a(p);
        SeccionNombreLogo& n = nombreLogo(a);
        QSignalSpy fin(&n, &SeccionNombreLogo::subiendoChanged);
        QTest::mouseClick(n.botonSubir(), Qt::LeftButton);
        // A cancelled choice is over at once, a failed upload after a round trip; the retrying
        // check covers both.
        QTRY_VERIFY(!n.subiendo());
        QCOMPARE(a.perfil().logo, s("https://img.example/antes.png"));
        QVERIFY(!a.perfil().usarLogo);
        QCOMPARE(n.botonSubir()->text(), s("Cambiar logo…"));
        // Tells the two rows apart: the cancelled choice must not reach the service at all, while
        // the failed one did and still changed nothing.
        QCOMPARE(m_perfiles->acciones(s("imagen")).size(), elegir ? 1 : 0);
    }

    // "Quitar" empties the logo and keeps its switch, shown off limits; the next upload turns it on.
    void quitar()
    {
        PanelesFalsos paneles;
        PerfilVenue p = cafeSol();
        p.logo = s("https://img.example/antes.png");
        p.usarLogo = true;
        AnfitrionSeccion a(p);
        SeccionNombreLogo& n = nombreLogo(a);
        a.show();
        QTest::mouseClick(n.botonQuitar(), Qt::LeftButton);
        QCOMPARE(a.perfil().logo, QString());
        // Just the logo's address is emptied. Keeping the switch means that its old setting is
        // still in the copy while there is no picture to apply it to.
        QVERIFY(a.perfil().usarLogo);
        QVERIFY(n.interruptorLogo()->isChecked());
        QVERIFY(!n.interruptorLogo()->isEnabled());
        QVERIFY(!visible(n.botonQuitar(), &a));
        QCOMPARE(n.botonSubir()->text(), s("Subir logo…"));
    }

    // The box through the image loader: a picture that arrives shows; one that cannot be loaded
    // keeps the indicator; a text that is no address shows the placeholder, yet counts as a logo.
    void cajaDelLogo()
    {
        m_servicio.ruta(s("GET"), s("/logo.png"), RespuestaFalsa::crudo(prueba::png(120, 60, Qt::blue), 200));
        m_servicio.ruta(s("GET"), s("/roto.png"), RespuestaFalsa::crudo("no", 404));
        PerfilVenue p = cafeSol();
        p.logo = m_servicio.url(s("/logo.png")).toString();
        AnfitrionSeccion a(p);
        SeccionNombreLogo& n = nombreLogo(a);
        a.show();
        QTRY_VERIFY(n.caja()->muestraImagen());
        prueba::captura(a, s("venues_nombrelogo_con_logo.png"));

        // The new address replaces a picture that is already showing; the box must drop it at once
        // and go back to waiting, not keep the old logo under a new address.
        a.editar([this](PerfilVenue& v) { v.logo = m_servicio.url(s("/roto.png")).toString(); });
        QVERIFY(n.caja()->esperando());
        // The box was already waiting before the load ended, so checking it again is worth
        // something only after the loader has given up on this address.
        QTRY_VERIFY(!m_cargador->cargando(m_servicio.url(s("/roto.png"))));
        QVERIFY(n.caja()->esperando());
        QVERIFY(!n.caja()->muestraImagen());

        a.editar([](PerfilVenue& v) { v.logo = s("no es una dirección"); });
        QVERIFY(n.caja()->vacio());
        // The box goes by whether the text is an address, the buttons by whether there is a text
        // at all; so the user can still remove or change such a logo.
        QCOMPARE(n.botonSubir()->text(), s("Cambiar logo…"));
        QVERIFY(visible(n.botonQuitar(), &a));
    }

    // --- Phone, directory, links --------------------------------------------------------------

    void slug_data()
    {
        QTest::addColumn<QString>("ciudad");
        QTest::addColumn<QString>("slug");
        // Accents are dropped, capitals lowered, each run of other characters becomes one "-", and
        // dashes at the ends go: " (" gives a single dash and the closing ")" none.
        QTest::newRow("acentos y paréntesis") << s("Río Piedras (Centro)") << s("rio-piedras-centro");
        QTest::newRow("eñe y mayúsculas") << s("AÑASCO") << s("anasco");
        QTest::newRow("diéresis") << s("Mayagüez") << s("mayaguez");
        QTest::newRow("espacios en los bordes") << s("  San Juan  ") << s("san-juan");
        QTest::newRow("espacios y coma") << s("Toa  , Baja") << s("toa-baja");
        // "ß" and "ø" are not a base letter plus an accent, so they count as separators: the first
        // leaves a dash inside the word, the second falls at the end and vanishes.
        QTest::newRow("letras que no se pliegan") << s("Straße Tromsø") << s("stra-e-troms");
        QTest::newRow("cifras") << s("Zona 2") << s("zona-2");
        // Nothing usable is left, so the slug is empty rather than a lone dash.
        QTest::newRow("solo puntuación") << s("¡¿—!?") << QString();
    }
    void slug()
    {
        QFETCH(QString, ciudad);
        QFETCH(QString, slug);
        QCOMPARE(slugPueblo(ciudad), slug);
        // The country goes in as "US" and must come out in lower case in the path.
        QCOMPARE(nochesDireccion(s("US"), ciudad), dominioServicio() + s("/noches/us/") + slug + s("/"));
    }

    // The switch needs the town (even when already on); the address row shows when listed.
    void directorio_data()
    {
        QTest::addColumn<QString>("ciudad");
        QTest::addColumn<bool>("listado");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<bool>("aviso");
        QTest::addColumn<bool>("enlace");
        // A listing switched on earlier without a town: the switch shows as on but cannot be used,
        // and the notice takes the place of the address.
        QTest::newRow("sin pueblo, listado") << QString() << true << false << true << false;
        QTest::newRow("sin pueblo") << QString() << false << false << true << false;
        QTest::newRow("con pueblo, listado") << s("Río Piedras (Centro)") << true << true << false << true;
        QTest::newRow("con pueblo") << s("Ponce") << false << true << false << false;
    }
    void directorio()
    {
        QFETCH(QString, ciudad);
        QFETCH(bool, listado);
        QFETCH(bool, habilitado);
        QFETCH(bool, aviso);
        QFETCH(bool, enlace);
        EscritorioFalso escritorio;
        PerfilVenue p = cafeSol();
        p.ciudad = ciudad;
        p.directorio = listado;
        AnfitrionSeccion a(p, s("Directorio"));
        auto& d = a.poner(new SeccionDirectorio(a.copia));
        a.show();
        QCOMPARE(d.interruptor()->isEnabled(), habilitado);
        QCOMPARE(d.interruptor()->isChecked(), listado);
        QCOMPARE(visible(d.avisoPueblo(), &a), aviso);
        QCOMPARE(visible(d.filaEnlace(), &a), enlace);
        // The rest concerns the address row, which is there in one of the four rows of data.
        if (!enlace)
            return;
        // The path is made from the profile's country, "PR", and the slug of the town.
        const QString direccion = dominioServicio() + s("/noches/pr/rio-piedras-centro/");
        QCOMPARE(d.enlace()->text(), direccion);
        QTest::mouseClick(d.enlace(), Qt::LeftButton);
        QCOMPARE(escritorio.abiertas, QList<QUrl>{QUrl(s("https://") + direccion)});
        prueba::captura(a, s("venues_directorio.png"));
        QTest::mouseClick(d.interruptor(), Qt::LeftButton);
        // Turning the listing off writes to the copy, and the row with the address goes as a
        // result.
        QVERIFY(!a.perfil().directorio);
        QVERIFY(!visible(d.filaEnlace(), &a));
    }

    // Phone and links are kept exactly as typed, empty included; the Wi-Fi password is a plain field;
    // a change of the copy from elsewhere shows in the fields.
    void comoSeEscriben()
    {
        AnfitrionSeccion a(cafeSol(), s("Enlaces"));
        auto& t = a.poner(new SeccionTelefono(a.copia));
        auto& e = a.poner(new SeccionEnlaces(a.copia));
        a.show();
        // Pairs each field with a pointer to the member it must fill, so one loop can check them
        // all and a field wired to its neighbour's member fails.
        const QList<QPair<QLineEdit*, QString PerfilVenue::*>> campos{
            {t.campoTelefono(), &PerfilVenue::telefono}, {e.campoMenu(), &PerfilVenue::menu},
            {e.campoInstagram(), &PerfilVenue::instagram}, {e.campoWifiRed(), &PerfilVenue::wifiRed},
            {e.campoWifiClave(), &PerfilVenue::wifiClave}};
        // In the same order as campos, because the loop reads both by the same index. The blanks
        // around the password matter: trimming it would give a different password.
        const QStringList escritos{s("(787) 555 0100 ext. 2"), s("mibar.com/menu"), s("@cafe.sol"), s("Sol Invitados"),
                                   s("  clave 123 ")};
        for (qsizetype i = 0; i < campos.size(); ++i) {
            QTest::keyClicks(campos.at(i).first, escritos.at(i));
            QCOMPARE(a.perfil().*(campos.at(i).second), escritos.at(i));
        }
        // Normal echo means that the password can be read while it is typed, as it is meant for
        // the guests.
        QCOMPARE(e.campoWifiClave()->echoMode(), QLineEdit::Normal);
        prueba::captura(a, s("venues_telefono_enlaces.png"));
        e.campoMenu()->selectAll();
        QTest::keyClick(e.campoMenu(), Qt::Key_Backspace);
        // Emptying a field must store the empty text, not bring the old address back.
        QCOMPARE(a.perfil().menu, QString());
        a.editar([](PerfilVenue& v) { v.instagram = s("otro"); });
        QCOMPARE(e.campoInstagram()->text(), s("otro"));
    }

    // --- QR -----------------------------------------------------------------------------------

    // The short address is shown; the full one is what is copied. Without one there is nothing to
    // copy: the button waits and the clipboard keeps what it had.
    void copiar_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("copiado");
        QTest::newRow("con dirección") << s("https://pide.example/p/cafe-sol-7Hk2")
                                       << s("https://pide.example/p/cafe-sol-7Hk2");
        QTest::newRow("vacía") << QString() << s("lo de antes");
    }
    void copiar()
    {
        QFETCH(QString, url);
        PerfilVenue p = cafeSol();
        p.url = url;
        AnfitrionSeccion a(p);
        auto& q = a.poner(new SeccionQR(a.copia, m_b->avisos()));
        QCOMPARE(q.direccionCorta()->text(), s("pide.example/cs7"));
        // The code carries the full address even though the label beside it shows the short one.
        QCOMPARE(q.qr()->texto(), url);
        // The clipboard gets a known text first; in the row without an address the click must
        // leave it there.
        QGuiApplication::clipboard()->setText(s("lo de antes"));
        QTest::mouseClick(q.botonCopiar(), Qt::LeftButton);
        QTEST(QGuiApplication::clipboard()->text(), "copiado");
    }

    // Until the service gives the venue its address: a line in place of the code says it comes with
    // the address, and copying, saving and opening wait; the address arriving brings them all.
    void sinDireccionTodavia()
    {
        EscritorioFalso escritorio;
        PerfilVenue p = cafeSol();
        // Both addresses are missing at first, as for a venue that the service has not given one
        // yet.
        p.url.clear();
        p.corta.clear();
        AnfitrionSeccion a(p, s("Tu QR para las mesas"));
        auto& q = a.poner(new SeccionQR(a.copia, m_b->avisos()));
        a.show();
        QVERIFY(!q.qr()->isVisibleTo(&a));
        QVERIFY(q.esperaDireccion()->isVisibleTo(&a));
        QVERIFY(!q.esperaDireccion()->text().isEmpty());
        // The message names the button that failed, as the loop checks three of them in one place.
        for (QPushButton* b : {q.botonCopiar(), q.botonGuardar(), q.botonAbrir()})
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        prueba::captura(a, s("venues_qr_sin_direccion.png"));
        a.editar([](PerfilVenue& v) {
            v.url = s("https://pide.example/p/cafe-sol-7Hk2");
            v.corta = s("pide.example/cs7");
        });
        QVERIFY(q.qr()->isVisibleTo(&a));
        QVERIFY(!q.esperaDireccion()->isVisibleTo(&a));
        for (QPushButton* b : {q.botonCopiar(), q.botonGuardar(), q.botonAbrir()})
            QVERIFY2(b->isEnabled(), qPrintable(b->text()));
        // The address that came after the section was built is the one that gets opened.
        QTest::mouseClick(q.botonAbrir(), Qt::LeftButton);
        QCOMPARE(escritorio.abiertas, QList<QUrl>{QUrl(s("https://pide.example/p/cafe-sol-7Hk2"))});
    }

    // The proposed name, "/" made "-".
    void nombrePropuesto_data()
    {
        // The rows carry whole profiles, so that the DJ's own one goes through the same test as
        // the venues.
        QTest::addColumn<PerfilVenue>("perfil");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("venue") << cafeSol() << s("QR Café Sol.png");
        QTest::newRow("yo como DJ") << yoComoDj() << s("QR Yo como DJ.png");
        PerfilVenue barra = cafeSol();
        // A "/" would be taken as a folder in the proposed path, so the name must come out as
        // "AC-DC".
        barra.nombre = s("AC/DC Bar");
        QTest::newRow("barra") << barra << s("QR AC-DC Bar.png");
    }
    void nombrePropuesto()
    {
        QFETCH(PerfilVenue, perfil);
        QFETCH(QString, nombre);
        PanelesFalsos paneles;
        AnfitrionSeccion a(perfil);
        auto& q = a.poner(new SeccionQR(a.copia, m_b->avisos()));
        // No answer is set, so the panel counts as cancelled; the test wants just the questions it
        // was asked.
        QTest::mouseClick(q.botonGuardar(), Qt::LeftButton);
        // Asking where to save leaves three entries; the proposed name is the second and the
        // extension the third.
        QCOMPARE(paneles.preguntas.size(), 3);
        QCOMPARE(paneles.preguntas.at(1), nombre);
        QCOMPARE(paneles.preguntas.at(2), s("png"));
        // The cancelled panel must not leave a file behind. The filter leaves folders out, so
        // those in the home do not matter.
        QVERIFY(QDir(m_hogar->ruta()).entryList(QDir::Files).isEmpty());
    }

    // The saved PNG: libqrencode's matrix of the page's address module by module, on white with a
    // quiet zone of four modules; the note names the file.
    void guardarQR()
    {
        PanelesFalsos paneles;
        // Listens to the same notices object that the section is given, and must be there before
        // the click, since the note is sent during it.
        NotasVistas notas(m_b->avisos());
        AnfitrionSeccion a(cafeSol(), s("Tu QR para las mesas"));
        auto& q = a.poner(new SeccionQR(a.copia, m_b->avisos()));
        a.show();
        prueba::captura(a, s("venues_qr.png"));
        const QString ruta = m_hogar->en(s("QR Café Sol.png"));
        paneles.respuesta = ruta;
        QTest::mouseClick(q.botonGuardar(), Qt::LeftButton);
        QCOMPARE(notas.notas, QStringList{s("QR guardado: QR Café Sol.png")});
        QVERIFY(notas.avisos.isEmpty());

        QImage png(ruta, "PNG");
        QVERIFY(!png.isNull());
        const QByteArray datos = a.perfil().url.toUtf8();
        // The test makes its own code to compare with. Version 0 lets libqrencode take the
        // smallest size that fits, and the correction level M must be the one the section uses, as
        // another level gives another pattern. The result belongs to the caller and is freed
        // below.
        QRcode* codigo = QRcode_encodeData(static_cast<int>(datos.size()),
                                           reinterpret_cast<const unsigned char*>(datos.constData()), 0, QR_ECLEVEL_M);
        QVERIFY(codigo);
        const int n = codigo->width;
        QVERIFY(png.width() == png.height());
        // Pixels per module, counting the quiet zone on both sides. The 36 bytes of this address
        // need a code 29 modules wide, so with a margin of 4 there are 37 to a side, and a picture
        // 370 pixels wide would give 10.
        const double modulo = double(png.width()) / (n + 2 * SeccionQR::kMargenModulos);
        QVERIFY(modulo >= 1);
        bool iguales = true;
        // Starts at minus the margin, so the quiet zone is checked as well: outside the code,
        // light is expected.
        for (int y = -SeccionQR::kMargenModulos; y < n + SeccionQR::kMargenModulos && iguales; ++y) {
            for (int x = -SeccionQR::kMargenModulos; x < n + SeccionQR::kMargenModulos; ++x) {
                const bool dentro = x >= 0 && y >= 0 && x < n && y < n;
                // Bit 0 of a libqrencode byte says whether the module is dark; the other bits tell
                // its role. Testing dentro first keeps the index within the matrix.
                const bool oscuro = dentro && (codigo->data[y * n + x] & 1);
                // The half takes the sample at the middle of the module, away from its edges. At
                // 10 pixels per module and a margin of 4, module 0 is sampled at pixel 45.
                const QPoint centro(int((x + SeccionQR::kMargenModulos + 0.5) * modulo),
                                    int((y + SeccionQR::kMargenModulos + 0.5) * modulo));
                if ((qGray(png.pixel(centro)) < 128) != oscuro) {
                    // A flag and not a QVERIFY in the loop: that macro would leave the test before
                    // QRcode_free(). The outer loop watches the flag too, so just the first
                    // mismatch is reported.
                    iguales = false;
                    qWarning("módulo %d,%d", x, y);
                    break;
                }
            }
        }
        QRcode_free(codigo);
        QVERIFY(iguales);
    }

    // A write that fails is said; a cancelled panel or an empty address saves nothing, silently.
    void guardarSinExito()
    {
        PanelesFalsos paneles;
        NotasVistas notas(m_b->avisos());
        AnfitrionSeccion a(cafeSol());
        auto& q = a.poner(new SeccionQR(a.copia, m_b->avisos()));
        // The folder does not exist, so the file cannot be opened for writing. The warning names
        // the file alone, without its path.
        paneles.respuesta = m_hogar->en(s("no/existe/QR Café Sol.png"));
        QTest::mouseClick(q.botonGuardar(), Qt::LeftButton);
        QCOMPARE(notas.avisos, QStringList{s("No se pudo guardar «QR Café Sol.png».")});
        QVERIFY(notas.notas.isEmpty());

        // An empty answer is a cancelled panel: the count of warnings must stay at the one from
        // before.
        paneles.respuesta.reset();
        QTest::mouseClick(q.botonGuardar(), Qt::LeftButton);
        QCOMPARE(notas.avisos.size(), 1);
        QVERIFY(notas.notas.isEmpty());

        // Cleared so that the check below speaks of the next click alone: without an address not
        // even the panel may open.
        paneles.preguntas.clear();
        a.editar([](PerfilVenue& v) { v.url.clear(); });
        QTest::mouseClick(q.botonGuardar(), Qt::LeftButton);
        QVERIFY(paneles.preguntas.isEmpty());
        QVERIFY(QDir(m_hogar->ruta()).entryList(QDir::Files).isEmpty());
    }

    // "Abrir la página" hands the full address to the desktop; an empty one goes nowhere.
    void abrirPagina()
    {
        EscritorioFalso escritorio;
        AnfitrionSeccion a(cafeSol());
        auto& q = a.poner(new SeccionQR(a.copia, m_b->avisos()));
        QTest::mouseClick(q.botonAbrir(), Qt::LeftButton);
        QCOMPARE(escritorio.abiertas, QList<QUrl>{QUrl(s("https://pide.example/p/cafe-sol-7Hk2"))});
        a.editar([](PerfilVenue& v) { v.url.clear(); });
        QTest::mouseClick(q.botonAbrir(), Qt::LeftButton);
        // Still the one address from the first click: the second, with the address emptied, opened
        // nothing.
        QCOMPARE(escritorio.abiertas.size(), 1);
        QCOMPARE(q.notaEtiqueta()->text(), s("Este QR es solo de «Café Sol»: el impreso en las mesas siempre sirve."));
    }

    // --- Previews -----------------------------------------------------------------------------

    // The preview's logo only when the page shows it; the card's always.
    void logoEnVistas()
    {
        m_servicio.ruta(s("GET"), s("/logo.png"), RespuestaFalsa::crudo(prueba::png(300, 100, Qt::darkCyan), 200));
        const auto yo = dj(s("DJ Luna"));
        QVERIFY(yo);
        PerfilVenue p = cafeSol();
        p.logo = m_servicio.url(s("/logo.png")).toString();
        p.usarLogo = false;
        AnfitrionSeccion a(p, s("Así te verá el público"));
        auto& v = a.poner(new VistaPreviaPagina(a.copia, *yo, nullptr, m_cargador.get()));
        auto& t = a.poner(new TarjetaDirectorio(a.copia, *yo, nullptr, m_cargador.get()));
        a.show();
        QVERIFY(!visible(v.logo(), &a));
        // The card takes the logo although usarLogo is false, since that switch concerns the page.
        QVERIFY(!t.logo()->vacio());
        QTRY_VERIFY(t.logo()->muestraImagen());
        a.editar([](PerfilVenue& x) { x.usarLogo = true; });
        QVERIFY(visible(v.logo(), &a));
        QTRY_VERIFY(v.logo()->muestraImagen());
        // The picture served is 300 × 100, larger than this box both ways, so the check passes
        // just if the preview scales it down.
        QVERIFY(v.logo()->width() <= 150 && v.logo()->height() <= 70);
        a.editar([](PerfilVenue& x) { x.logo.clear(); });
        // usarLogo is still on here, so an empty logo is enough by itself to hide it on the page.
        QVERIFY(!visible(v.logo(), &a));
        QVERIFY(t.logo()->vacio());
    }

    // The pin in the page's colour, or the pool's when the colour is no colour.
    void colorDelPin_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QColor>("esperado");
        // Blanks around the code and capital letters must not make the colour invalid.
        QTest::newRow("válido") << s(" #FF3366 ") << QColor(0xff, 0x33, 0x66);
        QTest::newRow("inválido") << s("rosa") << colores::pool();
        QTest::newRow("vacío") << QString() << colores::pool();
    }
    void colorDelPin()
    {
        QFETCH(QString, color);
        QFETCH(QColor, esperado);
        // The pin does not depend on the DJ, so the name is left empty; the preview needs a Perfil
        // all the same.
        const auto yo = dj(QString());
        QVERIFY(yo);
        PerfilVenue p = cafeSol();
        p.config.color = color;
        AnfitrionSeccion a(p);
        auto& v = a.poner(new VistaPreviaPagina(a.copia, *yo, nullptr, m_cargador.get()));
        // The colour is read from the label's palette, the role in which its text is drawn.
        QCOMPARE(v.pin()->palette().color(QPalette::WindowText), esperado);
        QCOMPARE(v.pin()->text(), s("📍 Café Sol"));
    }

    // The title: the welcome, else the request to the DJ by name ("DJ …" without one); the card's
    // DJ line follows the same name.
    void titulo_data()
    {
        QTest::addColumn<QString>("bienvenida");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("bienvenida") << s("¡Bienvenidos!") << s("Luna") << s("¡Bienvenidos!");
        QTest::newRow("con nombre") << QString() << s("Luna") << s("Pídele una canción a Luna");
        QTest::newRow("sin nombre") << QString() << QString() << s("Pídele una canción a DJ …");
    }
    void titulo()
    {
        QFETCH(QString, bienvenida);
        QFETCH(QString, nombre);
        QFETCH(QString, titulo);
        const auto yo = dj(nombre);
        QVERIFY(yo);
        // Makes sure that the name came through the fake service, so a wrong title below is the
        // preview's doing.
        QCOMPARE(yo->nombre(), nombre);
        PerfilVenue p = cafeSol();
        p.config.bienvenida = bienvenida;
        AnfitrionSeccion a(p);
        auto& v = a.poner(new VistaPreviaPagina(a.copia, *yo, nullptr, m_cargador.get()));
        auto& t = a.poner(new TarjetaDirectorio(a.copia, *yo, nullptr, m_cargador.get()));
        QCOMPARE(v.etiquetaTitulo()->text(), titulo);
        // Without a name the card's line is just "con ", blank included: the "DJ …" of the title
        // is not used here.
        QCOMPARE(t.conDj()->text(), s("con ") + nombre);
    }

    // Nights, specials and links as the public sees them; the Wi-Fi password never shows.
    void lineas()
    {
        const auto yo = dj(s("Luna"));
        QVERIFY(yo);
        PerfilVenue p = cafeSol();
        // Three nights with less and less in them: a ready text, just a title, just a type. The
        // preview takes the first of these that is present.
        NocheVenue completa;
        completa.texto = s("Jueves 9:00 pm");
        completa.titulo = s("Karaoke");
        NocheVenue conTitulo;
        conTitulo.titulo = s("Noche latina");
        NocheVenue vacia;
        vacia.tipo = s("dj");
        p.noches = {completa, conTitulo, vacia};
        EspecialVenue a1, a2;
        a1.texto = s("Mojito $5");
        a2.texto = s("2x1 en cervezas");
        p.especiales = {a1, a2};
        p.instagram = s("cafesol");
        p.wifiClave = s("secreta-123");
        AnfitrionSeccion a(p, s("Así te verá el público"));
        auto& v = a.poner(new VistaPreviaPagina(a.copia, *yo, nullptr, m_cargador.get()));
        auto& t = a.poner(new TarjetaDirectorio(a.copia, *yo, nullptr, m_cargador.get()));
        a.show();
        // Both specials share one line, joined by " · ". A Wi-Fi password without a network name
        // adds no line.
        QCOMPARE(v.lineas(), (QStringList{s("🗓️ Jueves 9:00 pm"), s("🗓️ Noche latina"), s("🗓️ dj"),
                                          s("🍹 Mojito $5 · 2x1 en cervezas"), s("📸 @cafesol")}));
        // Unlike the page, the card does not fall back to the type, so the third night gives an
        // empty text.
        QCOMPARE(t.noches(), (QStringList{s("Jueves 9:00 pm"), s("Noche latina"), QString()}));
        QCOMPARE(t.nombre()->text(), s("Café Sol"));
        QCOMPARE(t.direccion()->text(), s("Calle Loíza 1500, San Juan, Puerto Rico"));

        a.editar([](PerfilVenue& x) {
            x.menu = s("https://cafesol.example/menu");
            x.wifiRed = s("CafeSol");
            x.especiales.clear();
            x.direccion.clear();
            x.ciudad.clear();
        });
        // The three nights keep their places, so mid(3) is what follows them. The line of specials
        // is gone whole, and the links share one line in which the menu appears as a word and not
        // as its address.
        QCOMPARE(v.lineas().mid(3), (QStringList{s("📋 Menú   📸 @cafesol   📶 CafeSol")}));
        // Empty parts go together with their commas, which leaves the country alone.
        QCOMPARE(t.direccion()->text(), s("Puerto Rico"));
        // Goes through the labels of the whole host, so the page preview and the card are both
        // searched for the password.
        for (const QLabel* l : a.findChildren<QLabel*>())
            QVERIFY(!l->text().contains(s("secreta")));
        prueba::captura(a, s("venues_vista_previa.png"));
        a.editar([](PerfilVenue& x) { x.paisNombre.clear(); });
        QCOMPARE(t.direccion()->text(), QString());
    }

    // "Abrir la página de verdad" needs the page's address.
    void abrirDeVerdad()
    {
        EscritorioFalso escritorio;
        const auto yo = dj(s("Luna"));
        QVERIFY(yo);
        PerfilVenue p = cafeSol();
        // Without an address the button must be off from the start; the edit below shows that it
        // follows the copy and opens what arrived later.
        p.url.clear();
        AnfitrionSeccion a(p);
        auto& v = a.poner(new VistaPreviaPagina(a.copia, *yo, nullptr, m_cargador.get()));
        QVERIFY(!v.botonAbrir()->isEnabled());
        a.editar([](PerfilVenue& x) { x.url = s("https://pide.example/p/x"); });
        QVERIFY(v.botonAbrir()->isEnabled());
        QTest::mouseClick(v.botonAbrir(), Qt::LeftButton);
        QCOMPARE(escritorio.abiertas, QList<QUrl>{QUrl(s("https://pide.example/p/x"))});
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output is included after it.
VRLN_TEST_MAIN(TstSeccionesVenue)
#include "tst_seccionesvenue.moc"
