/*
 * Drives the flyer editor and the classifieds through the real web engine against a fake service,
 * and checks what reaches the page, the browser, the disk and the log. One service lives for the
 * whole class, while init() builds a fresh bench before each test and cleanup() drops it
 * afterwards. Most page tests start from editor(), which hands back a view only once its page has
 * reported and finished loading. From there they click elements by id and read what the page
 * registered under prefixes such as "hash:" and "token:". Views are locals of the tests because
 * they hold references into the bench and must die before it.
 */
#include "app/claves.h"
#include "app/navegacion.h"
#include "services/webs/avisoweb.h"
#include "services/webs/vistaflyers.h"
#include "services/webs/webflyers.h"
#include "support/captura.h"
#include "ui/apariencia.h"
#include "support/direcciones.h"
#include "support/esperar.h"
#include "support/notas.h"

#include "banco_webs.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWebEngineProfile>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Letters, digits and every mark the engine keeps encoded or decodes again in a fragment.
const QString kToken = QStringLiteral("aB3.x-y_z+/=%&~ñ");

// Takes the place of the image picker for as long as it is in scope: the constructor installs it
// and the destructor installs null. Two alive at once would break this, since the first to go
// would uninstall the other.
class SelectorFalso final : public SelectorImagenes
{
public:
    SelectorFalso() { SelectorImagenes::instalar(this); }
    ~SelectorFalso() override { SelectorImagenes::instalar(nullptr); }
    QStringList imagenes(QWidget*, bool varios) override
    {
        // Answers at once from the prepared list and opens no dialog, so the click in the test is
        // not left waiting for a person. The flag is kept to show later which kind of input asked.
        pedidos << varios;
        return respuesta;
    }
    QList<bool> pedidos;
    QStringList respuesta;
};

} // namespace

// The flyer editor and the classifieds: the token contract with the page, what stays in the pane,
// downloads and the file picker, on the real engine offscreen against the fake service's pages.
class TstFlyers : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // A pointer, so that init() can build it anew and cleanup() can destroy it for each test or
    // data row.
    std::unique_ptr<BancoWebs> m_b;

    Preferencias& pref() { return m_b->nucleo.preferencias; }
    // The entries come back without their prefix, so they compare directly with kToken. One entry
    // stands for one delivery, which lets the tests count deliveries by the size of the list.
    QStringList tokens() const { return m_b->paginas.registrados(QStringLiteral("token:")); }
    // The editor, shown, once its page has reported.
    std::unique_ptr<VistaFlyers> editor()
    {
        auto v = std::make_unique<VistaFlyers>(*m_b->cuenta, pref(), m_b->perfiles, m_b->nucleo.avisos);
        v->resize(900, 600);
        v->show();
        // web() is null at first, so nothing may be asked of it before this wait succeeds. Each
        // wait that runs out returns null, which is why callers check the result before using it.
        if (!QTest::qWaitFor([&] { return v->web() != nullptr; }, prueba::kPlazoCuelgue))
            return nullptr;
        // The list must be non-empty, not its text: a page loaded without a fragment reports one
        // empty string and still passes.
        if (!QTest::qWaitFor([&] { return !m_b->paginas.registrados(QStringLiteral("hash:")).isEmpty(); }, prueba::kPlazoCuelgue))
            return nullptr;
        // The report alone does not tell that the load has ended, and the tests click on the page
        // as soon as they get the view.
        if (!QTest::qWaitFor([&] { return !v->web()->cargando(); }, prueba::kPlazoCuelgue))
            return nullptr;
        return v;
    }
    static QString carpetaDescargas() { return WebFlyers::carpetaDescargas(); }

private Q_SLOTS:
    void initTestCase()
    {
        // If this fails, Qt Test runs none of the test functions, as they all need the service.
        QVERIFY(prueba::arrancarServicio(m_servicio));
        aplicarAparienciaOscura(*qApp);
    }
    void init()
    {
        m_b = std::make_unique<BancoWebs>(m_servicio, kToken);
        QVERIFY(m_b->leida && m_b->cuenta->dentro());
    }
    void cleanup()
    {
        // Goes before the wait below, because a request still held back could keep its turn and
        // the count would not get back to 4.
        m_servicio.soltarRetenidas();
        // The turns are shared by the whole process, so one still taken here would carry over into
        // the next test.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // No address given to the browser and no log line ever carries the token.
        for (const QUrl& u : std::as_const(m_b->escritorio.abiertas))
            QVERIFY2(!u.toString().contains(QStringLiteral("aB3")), qPrintable(u.toString()));
        // "aB3" is the start of kToken, made of characters that percent-encoding leaves alone, so
        // the search finds the token both plain and encoded.
        for (const QString& l : std::as_const(m_b->acciones))
            QVERIFY2(!l.contains(QStringLiteral("aB3")), qPrintable(l));
        m_b.reset();
    }

    // The editor opens with the token in its fragment; the page reads it back unchanged, and asks
    // for it before the channel is up; the clock hands it over every 10 minutes.
    void tokenAlEditor()
    {
        auto v = editor();
        QVERIFY(v);
        QCOMPARE(v->url()->path(), QStringLiteral("/flyers/"));
        // The comparison is with a list of one: the fragment came through the engine's encoding
        // with its "%", "&" and "ñ" intact, and the page loaded only once.
        QCOMPARE(m_b->paginas.registrados(QStringLiteral("hash:")), QStringList{kToken});
        QTRY_COMPARE(tokens(), QStringList{kToken});
        QVERIFY(!m_b->paginas.registro.contains(QStringLiteral("sin-puente")));
        // Waits for the page's own colour to be painted, so that the capture after it does not
        // show an empty pane.
        QTRY_VERIFY(prueba::tieneColor(*v, QColor(0x33, 0x34, 0x3a)));
        prueba::captura(*v, QStringLiteral("flyers-editor.png"));

        // The clock moves only by hand: 599 s is one second short of the 10 minutes, and the later
        // step of 1 s completes the 600. The real 300 ms in between give a token sent too early
        // time to arrive and be counted.
        m_b->reloj.avanzar(599s);
        QTest::qWait(300);
        QCOMPARE(tokens().size(), 1);
        m_b->reloj.avanzar(1s);
        QTRY_COMPARE(tokens().size(), 2);
        QCOMPARE(tokens().last(), kToken);
        // A script that opens a window without a click reaches nobody.
        QVERIFY(m_b->escritorio.abiertas.isEmpty());
    }

    // "flyers.url" loads without a fragment; the page still gets the token when it asks.
    void direccionPropia()
    {
        pref().fijar(claves::flyersUrl, m_servicio.url(QStringLiteral("/flyers/")).toString());
        auto v = editor();
        QVERIFY(v);
        QCOMPARE(*v->url(), m_servicio.url(QStringLiteral("/flyers/")));
        // One empty string, not an empty list: the page did report, and its fragment was empty.
        // The token that follows can therefore only have come through the channel.
        QCOMPARE(m_b->paginas.registrados(QStringLiteral("hash:")), QStringList{QString()});
        QTRY_COMPARE(tokens(), QStringList{kToken});
    }

    // This machine by another name is another origin: the first load goes to the browser, without a
    // token, and nothing reaches the page.
    void otroOrigenAlNavegador()
    {
        const QUrl otra = m_servicio.url(QStringLiteral("/flyers/"), QStringLiteral("localhost"));
        pref().fijar(claves::flyersUrl, otra.toString());
        // Built by hand because editor() would wait for a report from the page that must not come
        // here, and would return null.
        VistaFlyers v(*m_b->cuenta, pref(), m_b->perfiles, m_b->nucleo.avisos);
        v.show();
        QTRY_COMPARE(m_b->escritorio.abiertas, QList<QUrl>{otra});
        // An absence cannot be polled for, so the test allows half a second for a stray load to
        // register before it looks.
        QTest::qWait(500);
        QVERIFY(m_b->paginas.registro.isEmpty());
    }

    // A frame of another origin inside the service's page stays, but has no way to the token.
    void marcoSinToken()
    {
        QUrl u = m_servicio.url(QStringLiteral("/flyers/"));
        // The query asks the fake page to include the foreign frame.
        u.setQuery(QStringLiteral("marco=1"));
        pref().fijar(claves::flyersUrl, u.toString());
        auto v = editor();
        QVERIFY(v);
        // The frame's own report comes first: it proves that the frame ran, without which the
        // missing "marco-token:" entry would prove nothing.
        QTRY_COMPARE(m_b->paginas.registrados(QStringLiteral("marco:")), QStringList{QStringLiteral("undefined")});
        QTRY_COMPARE(tokens().size(), 1);
        QTest::qWait(500);
        QVERIFY(m_b->paginas.registrados(QStringLiteral("marco-token:")).isEmpty());
        // Its download, from another origin, lands nowhere.
        QVERIFY(!QFileInfo::exists(QDir(carpetaDescargas()).filePath(QStringLiteral("g.png"))));
        QVERIFY(m_b->escritorio.abiertas.isEmpty());
    }

    void esAfuera_data()
    {
        // Qt Test calls a data function before init(), so the rows hold plain values and take
        // nothing from m_b.
        QTest::addColumn<QString>("servicio");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("afuera");
        const QString web = QStringLiteral("https://vireluna.test");
        QTest::newRow("about") << web << QStringLiteral("about:blank") << false;
        QTest::newRow("data") << web << QStringLiteral("data:text/plain,x") << false;
        QTest::newRow("blob") << web << QStringLiteral("blob:https://vireluna.test/1") << false;
        QTest::newRow("el dominio") << web << QStringLiteral("https://vireluna.test/flyers/") << false;
        QTest::newRow("http del dominio") << web << QStringLiteral("http://vireluna.test/") << false;
        QTest::newRow("subdominio") << web << QStringLiteral("https://www.vireluna.test/x") << false;
        // Ends in the same letters as the domain but has no dot before them, so comparing only the
        // end of the host would wrongly let it in.
        QTest::newRow("x delante") << web << QStringLiteral("https://xvireluna.test/") << true;
        QTest::newRow("otro") << web << QStringLiteral("https://fuera.test/") << true;
        QTest::newRow("localhost") << web << QStringLiteral("http://localhost:8080/") << true;
        QTest::newRow("127.0.0.1") << web << QStringLiteral("http://127.0.0.1/") << true;
        QTest::newRow("correo") << web << QStringLiteral("mailto:dj@vireluna.test") << true;
        QTest::newRow("ftp") << web << QStringLiteral("ftp://vireluna.test/") << true;
        // Without a scheme QUrl reads the text as a path, so there is no host to match and the
        // address counts as outside.
        QTest::newRow("sin esquema") << web << QStringLiteral("vireluna.test") << true;
        const QString local = QStringLiteral("http://127.0.0.1:4567");
        // With a local service the scheme, host and port must all match. Each of the three rows
        // after this one changes just one of them, such as 4568 for 4567, and becomes outside.
        QTest::newRow("el servicio local") << local << QStringLiteral("http://127.0.0.1:4567/flyers/") << false;
        QTest::newRow("otro puerto") << local << QStringLiteral("http://127.0.0.1:4568/flyers/") << true;
        QTest::newRow("otro nombre") << local << QStringLiteral("http://localhost:4567/flyers/") << true;
        QTest::newRow("otro esquema") << local << QStringLiteral("https://127.0.0.1:4567/flyers/") << true;
    }
    void esAfuera()
    {
        QFETCH(QString, servicio);
        QFETCH(QString, url);
        QFETCH(bool, afuera);
        prueba::apuntar(QUrl(servicio));
        const bool visto = WebFlyers::esAfuera(QUrl(url));
        // The address is put back before the comparison, because a failing QCOMPARE returns at
        // once and would leave the following tests aimed at this row's service.
        prueba::apuntar(m_servicio.url());
        QCOMPARE(visto, afuera);
    }

    void nombreSeguro_data()
    {
        QTest::addColumn<QString>("propuesto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("tal cual") << QStringLiteral("flyer.png") << QStringLiteral("flyer.png");
        // Only the last part of a proposed path counts, and a backslash separates parts just as a
        // slash does. When nothing usable remains, as with ".." or an empty name, the result is
        // "flyer".
        QTest::newRow("subir") << QStringLiteral("../x/f.png") << QStringLiteral("f.png");
        QTest::newRow("barra invertida") << QStringLiteral("..\\x\\f.png") << QStringLiteral("f.png");
        QTest::newRow("control") << QStringLiteral("f\n\x01.png") << QStringLiteral("f.png");
        QTest::newRow("puntos") << QStringLiteral("..") << QStringLiteral("flyer");
        QTest::newRow("vacío") << QString() << QStringLiteral("flyer");
        // The cut is counted in UTF-8 bytes and spares the extension. Each "ñ" takes 2 bytes, so
        // 125 of them plus ".png" make 254, and one more would make 256.
        QTest::newRow("largo") << QString(QString(300, u'ñ') + QStringLiteral(".png"))
                               << QString(QString(125, u'ñ') + QStringLiteral(".png"));
    }
    void nombreSeguro()
    {
        QFETCH(QString, propuesto);
        QFETCH(QString, esperado);
        const QString nombre = WebFlyers::nombreSeguro(propuesto);
        QCOMPARE(nombre, esperado);
        QVERIFY(nombre.toUtf8().size() <= WebFlyers::kTopeNombre);
    }

    void nombreLibre()
    {
        const QString carpeta = m_b->hogar.en(QStringLiteral("d"));
        QVERIFY(QDir().mkpath(carpeta));
        QCOMPARE(WebFlyers::nombreLibre(carpeta, QStringLiteral("f.png")), QStringLiteral("f.png"));
        // Opening for writing is enough to create the empty file, and the temporary closes it at
        // the end of the statement.
        QFile(carpeta + QStringLiteral("/f.png")).open(QIODevice::WriteOnly);
        QCOMPARE(WebFlyers::nombreLibre(carpeta, QStringLiteral("f.png")), QStringLiteral("f (2).png"));
        // The third argument lists names that are taken though no such file is on disk. "f.png"
        // exists and "f (2).png" is in the list, so the first free one is "f (3).png".
        QCOMPARE(WebFlyers::nombreLibre(carpeta, QStringLiteral("f.png"), {QStringLiteral("f (2).png")}),
                 QStringLiteral("f (3).png"));
        QFile(carpeta + QStringLiteral("/leeme")).open(QIODevice::WriteOnly);
        // With no extension, the number goes at the end of the name.
        QCOMPARE(WebFlyers::nombreLibre(carpeta, QStringLiteral("leeme")), QStringLiteral("leeme (2)"));
    }

    void guionToken()
    {
        // The token travels as the only element of an array literal, with its quotes and
        // backslashes escaped, so a"b\c cannot end the string early. The check before the call
        // makes the script do nothing on a page that has not defined the function.
        QCOMPARE(WebFlyers::guionToken(QStringLiteral("a\"b\\c")),
                 QStringLiteral("window.flyersToken && window.flyersToken([\"a\\\"b\\\\c\"][0])"));
    }

    // Three downloads of one name: "f.png", "f (2).png", "f (3).png" in Downloads, none outside it,
    // each with its note.
    void descargas()
    {
        // Created before the downloads, so that it is there to collect their notes.
        NotasVistas notas(m_b->nucleo.avisos);
        auto v = editor();
        QVERIFY(v);
        QSignalSpy bajados(v->web(), &WebFlyers::descargado);
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(prueba::clicar(*v->web()->vista(), QStringLiteral("bajar")));
            // Each download must finish before the next click, so that the three names are chosen
            // one after another and their order is known.
            QTRY_COMPARE(bajados.size(), i);
        }
        const QDir dir(carpetaDescargas());
        const QStringList esperados{QStringLiteral("f.png"), QStringLiteral("f (2).png"), QStringLiteral("f (3).png")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(bajados.at(i).at(0).toString(), dir.filePath(esperados.at(i)));
            QFile f(dir.filePath(esperados.at(i)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Compares the whole content, since a file with the right name could still be empty or
            // cut short.
            QCOMPARE(f.readAll(), ServicioWebsFalso::imagen());
        }
        QVERIFY(!QFileInfo::exists(QDir::home().filePath(QStringLiteral("x"))));
        QCOMPARE(notas.notas, QStringList(3, QStringLiteral("Flyer guardado en Descargas")));
    }

    // The classifieds in the same pane: their page loads, and a download there has the same note.
    void clasificados()
    {
        NotasVistas notas(m_b->nucleo.avisos);
        // The classifieds use WebFlyers directly, without the editor's view around it, so the
        // waits that editor() does are repeated here.
        WebFlyers w(Navegacion::urlClasificados(), m_b->perfiles, *m_b->cuenta, m_b->nucleo.avisos);
        w.resize(900, 600);
        w.show();
        QTRY_COMPARE(m_b->paginas.registrados(QStringLiteral("hash:")).size(), 1);
        QCOMPARE(m_servicio.ultima(QStringLiteral("/clasificados/")).consulta.queryItemValue(QStringLiteral("f")),
                 QStringLiteral("app"));
        QTRY_VERIFY(!w.cargando());
        QSignalSpy bajados(&w, &WebFlyers::descargado);
        QVERIFY(prueba::clicar(*w.vista(), QStringLiteral("bajar")));
        QTRY_COMPARE(bajados.size(), 1);
        QCOMPARE(notas.notas, QStringList{QStringLiteral("Flyer guardado en Descargas")});
        QTRY_COMPARE(tokens(), QStringList{kToken});
    }

    // A page the service does not have (404, its JSON body) is never shown as the page: the editor
    // and the classifieds say it failed and offer "Reintentar", which a click turns into the page once
    // the service has it.
    void paginaFallida_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::addColumn<QString>("ruta");
        // Each row has its own path, so the route added at the end of one row cannot answer for
        // the other.
        QTest::newRow("editor") << true << QStringLiteral("/flyers-falta/");
        QTest::newRow("clasificados") << false << QStringLiteral("/clasificados-falta/");
    }
    void paginaFallida()
    {
        // This local hides the editor() helper, which would not serve here anyway: it waits for a
        // report that a failed page does not make.
        QFETCH(bool, editor);
        QFETCH(QString, ruta);
        std::unique_ptr<VistaFlyers> vista;
        std::unique_ptr<WebFlyers> suelta;
        // Points into whichever of the two owners gets filled, so the checks further down are the
        // same for both rows.
        WebFlyers* w = nullptr;
        if (editor) {
            pref().fijar(claves::flyersUrl, m_servicio.url(ruta).toString());
            vista = std::make_unique<VistaFlyers>(*m_b->cuenta, pref(), m_b->perfiles, m_b->nucleo.avisos);
            vista->resize(900, 600);
            vista->show();
            QTRY_VERIFY(vista->web());
            w = vista->web();
        } else {
            suelta = std::make_unique<WebFlyers>(m_servicio.url(ruta), m_b->perfiles, *m_b->cuenta, m_b->nucleo.avisos);
            suelta->resize(900, 600);
            suelta->show();
            w = suelta.get();
        }
        QTRY_VERIFY(w->fallo()->isVisible());
        QVERIFY(!w->vista()->isVisible());
        QCOMPARE(w->fallo()->findChild<QLabel*>(QStringLiteral("titulo"))->text(), QStringLiteral("No se pudo abrir esta página"));
        // Shows that the request did reach the service, so the failure comes from its answer and
        // not from a load stopped earlier.
        QVERIFY(!m_servicio.recibidasEn(ruta).isEmpty());
        QWidget& ventana = editor ? static_cast<QWidget&>(*vista) : static_cast<QWidget&>(*w);
        prueba::captura(ventana, QStringLiteral("flyers-fallo-%1.png").arg(QLatin1String(QTest::currentDataTag())));

        // From here on the service has the page. This one has no script that reports to the bench,
        // so its arrival is checked by the path instead of by a "hash:" entry.
        RespuestaFalsa pagina = RespuestaFalsa::crudo(QByteArrayLiteral("<html><body><p>Ya está</p></body></html>"));
        pagina.tipo = QByteArrayLiteral("text/html; charset=utf-8");
        m_servicio.ruta(QStringLiteral("GET"), ruta, pagina);
        // Counted before the click, so that a higher number later can only come from the retry.
        const qsizetype antes = m_servicio.recibidasEn(ruta).size();
        auto* reintentar = w->fallo()->findChild<QPushButton*>(QStringLiteral("reintentar"));
        QTest::mouseClick(reintentar, Qt::LeftButton);
        QTRY_VERIFY(m_servicio.recibidasEn(ruta).size() > antes);
        // Both conditions are tested in the same poll, because the end of a load does not by
        // itself mean that the page is shown: a failed one ends too.
        QTRY_VERIFY(!w->cargando() && w->vista()->isVisible());
        QVERIFY(!w->fallo()->isVisible());
        QCOMPARE(w->pagina()->url().path(), ruta);
    }

    // The main frame's links: off the site to the browser (e-mail too, without the token), a new
    // window to the browser even for the service's own page.
    void enlaces_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("abierta");
        QTest::newRow("fuera") << QStringLiteral("fuera") << QStringLiteral("https://fuera.test/pagina");
        QTest::newRow("correo") << QStringLiteral("correo") << QStringLiteral("mailto:dj@example.com");
        QTest::newRow("ventana nueva") << QStringLiteral("nueva") << QStringLiteral("/flyers/otra");
    }
    void enlaces()
    {
        QFETCH(QString, id);
        QFETCH(QString, abierta);
        auto v = editor();
        QVERIFY(v);
        // A value that starts with a slash is a path of the fake service and gets its address
        // here; the others are complete already.
        const QUrl esperada = abierta.startsWith(u'/') ? m_servicio.url(abierta) : QUrl(abierta);
        QVERIFY(prueba::clicar(*v->web()->vista(), id));
        QTRY_COMPARE(m_b->escritorio.abiertas, QList<QUrl>{esperada});
        // The pane must stay where it was: the same path, and still a single "hash:" entry, which
        // means that the page was not loaded again.
        QTRY_COMPARE(v->web()->pagina()->url().path(), QStringLiteral("/flyers/"));
        QCOMPARE(m_b->paginas.registrados(QStringLiteral("hash:")).size(), 1);
    }

    // The page's file inputs offer images, several only where the input allows several.
    void selector_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("varios");
        QTest::addColumn<QString>("elegidos");
        QTest::newRow("varias") << QStringLiteral("varias") << true << QStringLiteral("a.png,b.png");
        QTest::newRow("una") << QStringLiteral("una") << false << QStringLiteral("a.png");
    }
    void selector()
    {
        QFETCH(QString, id);
        QFETCH(bool, varios);
        QFETCH(QString, elegidos);
        // Declared before the view, so it is destroyed after it and the picker stays installed for
        // as long as the page can ask.
        SelectorFalso selector;
        // Both paths go into the answer in either row. In "una" the page must still report only
        // "a.png", so the row also checks that a single input receives just the first file.
        for (const char* n : {"a.png", "b.png"}) {
            const QString ruta = m_b->hogar.en(QString::fromLatin1(n));
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ServicioWebsFalso::imagen());
            selector.respuesta << ruta;
        }
        auto v = editor();
        QVERIFY(v);
        QVERIFY(prueba::clicar(*v->web()->vista(), id));
        QTRY_COMPARE(selector.pedidos, QList<bool>{varios});
        // The page reports the chosen names joined by commas, under the id of the input that was
        // clicked.
        QTRY_COMPARE(m_b->paginas.registrados(id + u':'), QStringList{elegidos});
    }

    // After a run with the token, the flyers profile's folders hold it nowhere.
    void tokenFueraDelPerfil()
    {
        QString carpetas[2];
        {
            auto v = editor();
            QVERIFY(v);
            // The token must have reached the page, or the search through the folders would prove
            // nothing.
            QTRY_COMPARE(tokens().size(), 1);
            // The paths are copied while the view lives, since its profile cannot be asked once it
            // is gone. The block then destroys the view before the profile, as Qt WebEngine
            // requires of pages.
            carpetas[0] = v->web()->perfil()->persistentStoragePath();
            carpetas[1] = v->web()->perfil()->cachePath();
        }
        // The profile goes with its owner: whatever it keeps is on disk now.
        m_b->perfilesPropios.reset();
        // Gives the engine's last writes time to reach the disk before the files are read.
        QTest::qWait(500);
        const QByteArray enClaro = kToken.toUtf8();
        // The token as it looks encoded in the editor's address; mid(4) drops the four characters
        // that come before it in the fragment.
        const QByteArray cifrado = WebFlyers::direccionEditor(kToken).fragment(QUrl::FullyEncoded).toUtf8().mid(4);
        int vistos = 0;
        for (const QString& carpeta : carpetas) {
            QVERIFY(!carpeta.isEmpty());
            QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                // A file that cannot be opened is passed over and not counted, so only files
                // really searched add to the total.
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                ++vistos;
                const QByteArray datos = f.readAll();
                // Looks for the plain bytes, the encoded form and the short start, which also
                // catches a copy whose later characters were encoded in some different way.
                QVERIFY2(!datos.contains(enClaro) && !datos.contains(cifrado) && !datos.contains("aB3"),
                         qPrintable(f.fileName()));
            }
        }
        // With empty folders the loops would pass without checking anything, so at least one file
        // must have been read.
        QVERIFY(vistos > 0);
    }
};

// The class declares Q_OBJECT inside a .cpp, so moc's output has to be included in this same file,
// after the class.
VRLN_TEST_MAIN_WEB(TstFlyers)
#include "tst_flyers.moc"
