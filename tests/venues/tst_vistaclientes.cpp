/*
 * Drives the customers' sheet through its own buttons against a local fake service and reads the
 * result back from labels and rows by object name. A test first sets the fake's reply, code or
 * hold and then opens the sheet, because opening it starts the first load; a click on reload
 * repeats that path with the reply set by then. The fixture is rebuilt for each test and data row,
 * while the server stays up for the whole class. A test that holds replies has to open without
 * waiting, since the sheet stays loading until they are released.
 */
#include "banco_venues.h"

#include "app/servicio.h"

#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/motor_falso.h"
#include "support/notas.h"
#include "support/plazos.h"
#include "venues/vistas/vistaclientes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Literals here hold accents, dashes and emoji, so they are decoded as UTF-8; a Latin-1 conversion
// would turn "—" into three characters and break the comparisons.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// `tipo` left as Undefined means the key is absent from the song, which is a different case from a
// null or an empty text.
QJsonObject cancion(const QString& titulo, const QString& artista, const QJsonValue& tipo = QJsonValue::Undefined)
{
    QJsonObject o{{s("titulo"), titulo}, {s("artista"), artista}};
    if (!tipo.isUndefined())
        o.insert(s("tipo"), tipo);
    return o;
}

// Songs are numbered from 1 and the even ones get an empty artist: muchas(3, "F") gives F1 by
// Artista, F2 with "" and F3 by Artista. That way one list covers lines with and without a dash.
QJsonArray muchas(int n, const char* prefijo)
{
    QJsonArray a;
    for (int i = 1; i <= n; ++i)
        a.append(cancion(s(prefijo) + QString::number(i), i % 2 ? s("Artista") : QString()));
    return a;
}

// The fake engine's answer carries its output as text, so the object is serialized first:
// {"tracks":[]} becomes the string value of "salida", not a nested object.
QJsonObject salidaMotor(const QJsonObject& o)
{
    return QJsonObject{{s("salida"), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))}};
}

} // namespace

// The customers' sheet over the venue store against the fake service: what it asks, the rows as the
// records say, one customer open at a time, the karaokes fetched ahead through the fake engine, the
// guests, failed and overlapping loads, text of the public shown as written, and its pictures.
class TstVistaClientes : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // These are declared in the order that makes implicit destruction match cleanup(): the sheet
    // goes first, then the bench, the fake endpoints, the home folder, and the server above them
    // last.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<ServicioClientesFalso> m_clientes;
    std::unique_ptr<BancoVenues> m_b;
    // Built on the account and the store inside m_b, so it has to be gone before m_b is reset.
    std::unique_ptr<VistaClientes> m_v;

    // The sheet shown; with `esperar`, once its first answer is in.
    VistaClientes& abrir(bool esperar = true)
    {
        m_v = std::make_unique<VistaClientes>(m_b->k.b.cuenta, m_b->venues);
        m_v->show();
        // A timeout is just a warning because QVERIFY expands to a bare return, which does not
        // compile in a function that returns a reference. The checks of the calling test then
        // report the failure.
        if (esperar && !QTest::qWaitFor([this] { return !m_v->cargando(); }, prueba::kPlazoCuelgue))
            qWarning("la lista de clientes no cargó");
        // Layout requests are posted events; handling them here gives the rows their final
        // positions before filas() sorts by height.
        QCoreApplication::processEvents();
        return *m_v;
    }
    // Returns the rows that are shown, top to bottom. The pointers belong to the sheet, so a test
    // asks again after a reload instead of keeping the old list.
    QList<QWidget*> filas() const
    {
        QList<QWidget*> r;
        // findChildren follows the object tree, which need not match what is on screen, hence the
        // visibility filter and the sort below.
        for (QWidget* w : m_v->findChildren<QWidget*>(s("cliente"))) {
            if (w->isVisibleTo(m_v.get()))
                r << w;
        }
        // In the order they are laid out.
        std::sort(r.begin(), r.end(), [this](QWidget* a, QWidget* b) {
            // pos() is relative to each widget's own parent; mapping to the sheet puts both
            // heights on the same scale.
            return a->mapTo(m_v.get(), QPoint()).y() < b->mapTo(m_v.get(), QPoint()).y();
        });
        return r;
    }
    // A label that does not exist and one that is hidden both give a null QString, which compares
    // equal to "". A test expecting QString() therefore accepts no line at all, and text inside a
    // closed row reads as empty until the row is opened.
    static QString texto(QWidget* dentro, const char* nombre)
    {
        auto* l = dentro->findChild<QLabel*>(s(nombre));
        return l && l->isVisibleTo(dentro->window()) ? l->text() : QString();
    }
    // Gives null when there is no such button, which tests use to prove that it was not created.
    // Visibility is not looked at.
    static QPushButton* boton(QWidget* dentro, const char* nombre)
    {
        return dentro->findChild<QPushButton*>(s(nombre));
    }
    // Visibility is asked relative to the row, so the answer does not depend on the sheet being on
    // screen. The row must have a "detalle" child, open or closed.
    static bool abierta(QWidget* fila) { return fila->findChild<QWidget*>(s("detalle"))->isVisibleTo(fila); }
    // A widget that does not exist counts as not visible, so !visible(...) holds for a section
    // that was hidden as well as for one that was not built.
    bool visible(const char* nombre) const
    {
        auto* w = m_v->findChild<QWidget*>(s(nombre));
        return w && w->isVisibleTo(m_v.get());
    }
    QString conectados() const { return m_v->findChild<QLabel*>(s("conectados"))->text(); }
    // Sets the body of the good answer. `conectados` is passed apart from the lists because the
    // sheet shows the service's number and does not count rows.
    void responder(const QJsonArray& clientes, const QJsonArray& invitados = {}, const QJsonValue& conectados = 0)
    {
        m_clientes->respuesta = QJsonObject{{s("clientes"), clientes}, {s("invitados"), invitados}, {s("conectados"), conectados}};
    }
    // A customer with usual values, 3 visits, "12 mar" and Bar Luna, so that a test spells out
    // just what matters to it.
    static QJsonObject cliente(const QJsonValue& id, const char* apodo, const QJsonObject& mas = {})
    {
        QJsonObject o{{s("apodo"), s(apodo)}, {s("visitas"), 3}, {s("ultima"), s("12 mar")}, {s("venues"), QJsonArray{s("Bar Luna")}}};
        // An Undefined id leaves the key out, the case where the sheet falls back to key 0.
        if (!id.isUndefined())
            o.insert(s("id"), id);
        // Goes last because insert() replaces an existing key: {"visitas": 1} in `mas` wins over
        // the 3 above.
        for (auto it = mas.begin(); it != mas.end(); ++it)
            o.insert(it.key(), it.value());
        return o;
    }

private Q_SLOTS:
    // Runs once for the class; init() below runs before each test function and again for each data
    // row.
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        // Fills the four pointers it is given, so whatever a previous row left in the account, the
        // store or the fakes is not carried over.
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        m_clientes = std::make_unique<ServicioClientesFalso>(m_servicio);
    }
    void cleanup()
    {
        // The sheet goes before the held replies are let out, so a late answer has no sheet to
        // update.
        m_v.reset();
        m_servicio.soltarRetenidas();
        // The turns are shared by the whole process. Waiting until the four are free again keeps a
        // request of this test from occupying one in the next.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_clientes.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // The spinner until the first answer, then the rows; one POST with "v" = "1" only.
    void cargaYFilas()
    {
        // The count of 4 fits neither the two customers nor the one connected customer plus one
        // guest, so "4 conectados" can just come from the reply's own field.
        responder(QJsonArray{cliente(1, "Ana", {{s("conectado"), true}, {s("email"), s("ana@correo.example")},
                                                 {s("venues"), QJsonArray{s("Bar Luna"), s("Café Uno")}},
                                                 {s("cantados"), QJsonArray{cancion(s("Rata de dos patas"), s("Paquita"))}},
                                                 {s("proxima"), QJsonArray{cancion(s("Bidi bidi bom bom"), s("Selena"), s("karaoke"))}}}),
                             cliente(2, "Beto", {{s("visitas"), 1}, {s("ultima"), s("ayer")}})},
                  QJsonArray{QJsonObject{{s("apodo"), s("Leo")}}}, 4);
        // Set before opening, so the first request is already held and the loading state can be
        // checked without racing the answer.
        m_clientes->retener = true;
        VistaClientes& v = abrir(false);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QCOMPARE(v.size(), QSize(680, 600));
        QVERIFY(v.isModal());
        QCOMPARE(v.findChild<QLabel*>(s("titulo"))->text(), s("Mis clientes"));
        QVERIFY(visible("cargando"));
        QVERIFY(!visible("vacio"));
        // Before an answer the header already reads 0, not an empty text.
        QCOMPARE(conectados(), s("0 conectados"));
        prueba::captura(v, s("clientes-cargando.png"));

        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!v.cargando());
        QCOMPARE(m_clientes->pedidas().size(), 1);
        // The whole form is compared, so an extra field would fail the test as much as a wrong
        // value.
        QCOMPARE(m_clientes->pedidas().constFirst().formulario, (QList<QPair<QString, QString>>{{s("v"), s("1")}}));
        QVERIFY(!visible("cargando"));
        QVERIFY(!visible("vacio"));
        QCOMPARE(conectados(), s("4 conectados"));
        const QList<QWidget*> f = filas();
        QCOMPARE(f.size(), 2);
        QCOMPARE(texto(f.at(0), "apodo"), s("Ana"));
        QCOMPARE(texto(f.at(1), "apodo"), s("Beto"));
        // The song line sits in the row's detail, and texto() returns hidden text as empty, so the
        // row has to be opened first.
        boton(f.at(0), "ver")->click();
        QVERIFY(abierta(f.at(0)));
        QCOMPARE(texto(f.at(0), "cantados"), s("Rata de dos patas — Paquita"));
        prueba::captura(v, s("clientes-cargada.png"));
    }

    // Each row as its record says; what is missing or of another kind takes its empty value.
    void registros_data()
    {
        // The records of this table carry no "proxima", which is why registros() can expect no
        // fetch button in any of them.
        QTest::addColumn<QJsonObject>("registro");
        QTest::addColumn<bool>("punto");
        QTest::addColumn<QString>("visitas");
        QTest::addColumn<QString>("lugares");
        QTest::addColumn<QString>("correo");
        QTest::newRow("una visita, conectado, con correo")
            << QJsonObject{{s("id"), 1}, {s("apodo"), s("Ana")}, {s("conectado"), true}, {s("visitas"), 1},
                           {s("ultima"), s("ayer")}, {s("venues"), QJsonArray{s("Bar Luna"), s("Café Uno")}},
                           {s("email"), s("ana@correo.example")}}
            << true << s("· 1 visita · última ayer") << s("📍 Bar Luna, Café Uno")
            << s("✉︎ ana@correo.example (lo compartió contigo)");
        // A number sent as text still counts: "2" gives the plural. Without venues the pin stays,
        // followed by its space.
        QTest::newRow("visitas en texto")
            << QJsonObject{{s("apodo"), s("Beto")}, {s("visitas"), s("2")}, {s("ultima"), s("12 mar")}}
            << false << s("· 2 visitas · última 12 mar") << s("📍 ") << QString();
        // Singular or plural is chosen from the number read, not from its JSON kind, so "1" gives
        // "1 visita".
        QTest::newRow("uno en texto es singular")
            << QJsonObject{{s("visitas"), s("1")}, {s("ultima"), s("hoy")}} << false << s("· 1 visita · última hoy")
            << s("📍 ") << QString();
        QTest::newRow("cero visitas") << QJsonObject{{s("visitas"), 0}} << false << s("· 0 visitas · última ") << s("📍 ")
                                      << QString();
        QTest::newRow("sin nada") << QJsonObject{} << false << s("· 0 visitas · última ") << s("📍 ") << QString();
        // Kinds are not coerced freely: the text "true" is not connected, "muchas" counts as 0
        // visits, the number 5 is no date, a single text is no list of venues and 7 is no address.
        QTest::newRow("tipos que no son")
            << QJsonObject{{s("conectado"), s("true")}, {s("visitas"), s("muchas")}, {s("ultima"), 5},
                           {s("venues"), s("Bar Luna")}, {s("email"), 7}}
            << false << s("· 0 visitas · última ") << s("📍 ") << QString();
        // Just a JSON true lights the dot; the number 1 does not.
        QTest::newRow("conectado como número")
            << QJsonObject{{s("conectado"), 1}, {s("visitas"), 2}} << false << s("· 2 visitas · última ") << s("📍 ") << QString();
        QTest::newRow("correo vacío") << QJsonObject{{s("email"), QString()}, {s("visitas"), 4}} << false
                                      << s("· 4 visitas · última ") << s("📍 ") << QString();
        // One entry that is not text empties the whole list: "Bar" is dropped along with the 3.
        QTest::newRow("venues con algo que no es texto")
            << QJsonObject{{s("venues"), QJsonArray{s("Bar"), 3}}} << false << s("· 0 visitas · última ") << s("📍 ") << QString();
    }
    void registros()
    {
        // The "visitas" column is not fetched here because QTEST below reads it by its name.
        QFETCH(QJsonObject, registro);
        QFETCH(bool, punto);
        QFETCH(QString, lugares);
        QFETCH(QString, correo);
        responder(QJsonArray{registro});
        abrir();
        const QList<QWidget*> f = filas();
        QCOMPARE(f.size(), 1);
        // Compares the presence of the dot with the expected flag, so a dot shown when it should
        // not be fails too.
        QCOMPARE(texto(f.at(0), "conectado") == s("🟢"), punto);
        QTEST(texto(f.at(0), "visitas"), "visitas");
        QCOMPARE(texto(f.at(0), "venues"), lugares);
        QCOMPARE(texto(f.at(0), "email"), correo);
        if (!correo.isEmpty()) {
            // No null check is needed: texto() has just returned a text that is not empty, so the
            // label exists.
            auto* email = f.at(0)->findChild<QLabel*>(s("email"));
            QVERIFY(email->textInteractionFlags() & Qt::TextSelectableByMouse);
        }
        // No karaoke left for next time: no button to fetch them.
        QVERIFY(!boton(f.at(0), "bajar"));
        QCOMPARE(boton(f.at(0), "ver")->text(), s("Ver"));
    }

    // One customer open at a time; "Menos" closes it; two customers without id share the key 0.
    void unaAbiertaALaVez()
    {
        // The customers share the same song list, so what tells the rows apart when one is opened
        // is their id.
        const QJsonObject canto{{s("cantados"), QJsonArray{cancion(s("Oye"), s("Gente"))}}};
        responder(QJsonArray{cliente(1, "Ana", canto), cliente(s("2"), "Beto", canto), cliente(QJsonValue::Undefined, "Ceci", canto),
                             cliente(QJsonValue::Undefined, "Dani", canto), cliente(s("dos"), "Eva", canto)});
        VistaClientes& v = abrir();
        // The same row pointers are used through all the clicks below, so opening and closing must
        // show and hide the detail without rebuilding the rows.
        const QList<QWidget*> f = filas();
        QCOMPARE(f.size(), 5);
        // Returning the indexes lets one comparison prove both that the right row is open and that
        // the others are closed.
        const auto abiertas = [&f] {
            QList<int> r;
            for (int i = 0; i < f.size(); ++i) {
                if (abierta(f.at(i)))
                    r << i;
            }
            return r;
        };
        QCOMPARE(abiertas(), QList<int>{});
        boton(f.at(0), "ver")->click();
        QCOMPARE(abiertas(), QList<int>{0});
        QCOMPARE(boton(f.at(0), "ver")->text(), s("Menos"));
        QCOMPARE(boton(f.at(1), "ver")->text(), s("Ver"));
        // An id in text is that number.
        boton(f.at(1), "ver")->click();
        QCOMPARE(abiertas(), QList<int>{1});
        QCOMPARE(v.abierto(), std::optional<qint64>(2));
        boton(f.at(1), "ver")->click();
        QCOMPARE(abiertas(), QList<int>{});
        QCOMPARE(v.abierto(), std::nullopt);
        // No id, or one that is no number: key 0, opened together.
        boton(f.at(2), "ver")->click();
        // Row 3 was not clicked, yet it opens and its button changes to "Menos", because state and
        // button follow the key and not the click.
        QCOMPARE(abiertas(), (QList<int>{2, 3, 4}));
        QCOMPARE(boton(f.at(3), "ver")->text(), s("Menos"));
    }

    // The song lines: the first fifteen, "title — artist" (no dash without an artist), " · " between.
    void canciones_data()
    {
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<QString>("linea");
        // Builds the expected line from the same rule as muchas(): "F1 — Artista · F2 · F3 —
        // Artista" and so on up to F15.
        QStringList quince;
        for (int i = 1; i <= 15; ++i)
            quince << (s("F") + QString::number(i) + (i % 2 ? s(" — Artista") : QString()));
        // F16 to F20 are cut with no mark that there were more; the next row checks that exactly
        // fifteen lose nothing.
        QTest::newRow("veinte") << QJsonValue(muchas(20, "F")) << quince.join(s(" · "));
        QTest::newRow("quince") << QJsonValue(muchas(15, "F")) << quince.join(s(" · "));
        // The empty object gives "" and the second song " — Sola". Joined by " · " they make two
        // spaces in a row, and the line still counts as present.
        QTest::newRow("sin artista ni título")
            << QJsonValue(QJsonArray{QJsonObject{}, cancion(QString(), s("Sola"))}) << s(" ·  — Sola");
        QTest::newRow("lista vacía") << QJsonValue(QJsonArray{}) << QString();
        QTest::newRow("no es lista") << QJsonValue(s("Oye")) << QString();
        // A list whose entries are not objects is treated like no list, not as a line of blank
        // songs.
        QTest::newRow("lista de textos") << QJsonValue(QJsonArray{s("Oye")}) << QString();
        QTest::newRow("falta") << QJsonValue(QJsonValue::Undefined) << QString();
    }
    void canciones()
    {
        QFETCH(QJsonValue, valor);
        QFETCH(QString, linea);
        QCOMPARE(VistaClientes::canciones(valor).value_or(QString()), linea);
        // value_or() above hides the difference between no value and an empty text; this check
        // demands no value whenever there is nothing to show.
        QCOMPARE(VistaClientes::canciones(valor).has_value(), !linea.isEmpty());
        // In the sheet: the line under its title, or neither.
        QJsonObject c = cliente(9, "Ana");
        if (!valor.isUndefined())
            c.insert(s("favoritos"), valor);
        responder(QJsonArray{c});
        abrir();
        // value(0) gives null on an empty list, so the check below fails cleanly where at(0) would
        // abort the whole run.
        QWidget* fila = filas().value(0);
        QVERIFY(fila);
        boton(fila, "ver")->click();
        QCOMPARE(texto(fila, "favoritos"), linea);
        QStringList titulos;
        // Titles are collected whether visible or not. cliente() adds no other song list, so the
        // favourites' title is the single one that can be there, and without a line it must not
        // exist.
        for (QLabel* l : fila->findChildren<QLabel*>(s("tituloLista")))
            titulos << l->text();
        QCOMPARE(titulos, linea.isEmpty() ? QStringList{} : QStringList{s("⭐ Favoritos")});
        if (QString::fromUtf8(QTest::currentDataTag()) == s("veinte"))
            prueba::captura(*m_v, s("clientes-favoritos.png"));
    }

    // "Bajar sus N para la próxima" hands the karaoke wishes alone, and the nickname (or "cliente"),
    // to the venue store: the engine is asked for those songs and nothing else.
    void bajarParaLaProxima_data()
    {
        QTest::addColumn<QJsonObject>("registro");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QStringList>("busquedas");
        QTest::addColumn<QString>("nombre");
        // Of these five, two have the type exactly "karaoke". "cancion", the capitalized "Karaoke"
        // and the song without a type are left out, hence "sus 2" on the button.
        const QJsonArray proxima{cancion(s("Bidi bidi bom bom"), s("Selena"), s("karaoke")),
                                 cancion(s("Oye"), s("Gente"), s("cancion")),
                                 cancion(s("Como la flor"), s("Selena, Los Dinos"), s("karaoke")),
                                 cancion(s("Flor pálida"), s("Marc"), s("Karaoke")), cancion(s("Sin tipo"), s("Nadie"))};
        // The search is "karaoke", the title and the artist up to the first comma: "Selena, Los
        // Dinos" is searched as "Selena".
        const QStringList dos{s("karaoke Bidi bidi bom bom Selena"), s("karaoke Como la flor Selena")};
        QTest::newRow("con apodo") << QJsonObject{{s("apodo"), s("Ana")}, {s("proxima"), proxima}}
                                   << s("Bajar sus 2 para la próxima") << dos << s("Ana");
        QTest::newRow("sin apodo") << QJsonObject{{s("proxima"), proxima}} << s("Bajar sus 2 para la próxima") << dos
                                   << s("cliente");
        QTest::newRow("apodo que no es texto") << QJsonObject{{s("apodo"), 5}, {s("proxima"), proxima}}
                                               << s("Bajar sus 2 para la próxima") << dos << s("cliente");
        // An empty nickname is still a text, so it is kept as it is; "cliente" replaces one that
        // is absent or of another kind.
        QTest::newRow("apodo vacío") << QJsonObject{{s("apodo"), QString()}, {s("proxima"), proxima}}
                                     << s("Bajar sus 2 para la próxima") << dos << QString();
        QTest::newRow("uno solo")
            << QJsonObject{{s("apodo"), s("Beto")}, {s("proxima"), QJsonArray{cancion(s("Oye"), s("Gente"), s("karaoke"))}}}
            << s("Bajar sus 1 para la próxima") << QStringList{s("karaoke Oye Gente")} << s("Beto");
        // An empty button text means that no button is expected; the test returns before the other
        // columns matter.
        QTest::newRow("ninguno de karaoke")
            << QJsonObject{{s("apodo"), s("Ceci")}, {s("proxima"), QJsonArray{cancion(s("Oye"), s("Gente"), s("cancion"))}}}
            << QString() << QStringList{} << QString();
    }
    void bajarParaLaProxima()
    {
        QFETCH(QJsonObject, registro);
        QFETCH(QString, boton);
        QFETCH(QStringList, busquedas);
        QFETCH(QString, nombre);
        MotorFalso motor;
        // The engine finds no tracks, so nothing is downloaded and the run ends quickly with a
        // count of 0.
        motor.responder(s("search"), salidaMotor({{s("tracks"), QJsonArray{}}}));
        // Has to be listening before the click, because the first note checked below is the one
        // that announces the start.
        NotasVistas notas(m_b->avisos());
        responder(QJsonArray{registro});
        abrir();
        QWidget* fila = filas().value(0);
        QVERIFY(fila);
        // The fetched column `boton` hides the helper of the same name, so this-> is needed to
        // reach it.
        QPushButton* bajar = this->boton(fila, "bajar");
        if (boton.isEmpty()) {
            QVERIFY(!bajar);
            return;
        }
        QVERIFY(bajar);
        QCOMPARE(bajar->text(), boton);
        bajar->click();
        const qsizetype n = busquedas.size();
        const QString fin = s("✓ 0 de ") + QString::number(n) + s(" karaokes de ") + nombre + s(" listos en Karaoke/.");
        // The closing note, such as "✓ 0 de 2 karaokes de Ana listos en Karaoke/.", marks the end
        // of the run. Reading the engine's calls earlier could miss the second search.
        QTRY_VERIFY(notas.notas.contains(fin));
        // The note has a singular, "Bajando 1 karaoke de Beto…", while the button says "sus 1"
        // with no form of its own.
        const QString inicio = n == 1 ? QString(s("⬇︎ Bajando 1 karaoke de ") + nombre + s("…"))
                                      : QString(s("⬇︎ Bajando ") + QString::number(n) + s(" karaokes de ") + nombre + s("…"));
        QCOMPARE(notas.notas.constFirst(), inicio);
        QStringList vistas;
        // Other engine calls are skipped; the searches are compared as a list, so their order and
        // a repeated one count too.
        for (const QStringList& l : motor.llamadas()) {
            if (l.value(0) == s("search"))
                vistas << l.value(1);
        }
        QCOMPARE(vistas, busquedas);
    }

    // Guests: under their own title, after the customers (and after the empty text when there are
    // no customers), "Invitado" for one without a nickname text.
    void invitados()
    {
        // There is no "clientes" key at all, which shows the empty text, and the count arrives as
        // text: "3" is read as 3.
        m_clientes->respuesta = QJsonObject{
            {s("invitados"), QJsonArray{QJsonObject{{s("apodo"), s("Leo")}}, QJsonObject{}, QJsonObject{{s("apodo"), 7}}}},
            {s("conectados"), s("3")}};
        VistaClientes& v = abrir();
        QCOMPARE(conectados(), s("3 conectados"));
        QVERIFY(visible("vacio"));
        QVERIFY(visible("invitados"));
        QStringList nombres;
        for (QLabel* l : v.findChildren<QLabel*>(s("invitado")))
            nombres << l->text();
        QCOMPARE(nombres, (QStringList{s("🟢 Leo"), s("🟢 Invitado"), s("🟢 Invitado")}));
        auto* vacio = v.findChild<QWidget*>(s("vacio"));
        auto* seccion = v.findChild<QWidget*>(s("invitados"));
        // Both heights are mapped to the sheet because the two widgets may have different parents.
        QVERIFY(vacio->mapTo(&v, QPoint()).y() < seccion->mapTo(&v, QPoint()).y());
        prueba::captura(v, s("clientes-solo-invitados.png"));
    }

    // A good answer with nobody: the empty text, no guests' section.
    void vacia()
    {
        responder(QJsonArray{});
        VistaClientes& v = abrir();
        QVERIFY(visible("vacio"));
        // A failed load uses the same "vacio" label, so the flag and the wording are what tell the
        // two cases apart.
        QVERIFY(!v.fallida());
        QVERIFY(texto(&v, "vacio").startsWith(s("Todavía no hay clientes con cuenta.")));
        QVERIFY(!visible("invitados"));
        QVERIFY(!visible("cargando"));
        QCOMPARE(filas().size(), 0);
        QCOMPARE(conectados(), s("0 conectados"));
        prueba::captura(v, s("clientes-vacia.png"));
    }

    // A first load that fails, a reply that does not read among the failures: no rows, "0 conectados"
    // and the text that says the load failed (never "no customers yet"), no message.
    void primeraCargaFallida_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("sesion");
        QTest::addColumn<QByteArray>("cuerpo");
        // An empty body means that the good reply prepared by the test stays in place.
        const QByteArray nada;
        QTest::newRow("el servicio falla") << 500 << true << nada;
        QTest::newRow("la ruta no existe") << 404 << true << nada;
        QTest::newRow("sin red") << 0 << true << nada;
        QTest::newRow("sin sesión") << 200 << false << nada;
        QTest::newRow("una página web") << 200 << true << QByteArray("<html><body>Mantenimiento</body></html>");
        // Valid JSON with "clientes" of another kind rejects the whole answer: its 9 must not
        // reach the header either.
        QTest::newRow("clientes que no son lista") << 200 << true << QByteArray(R"({"clientes":"Ana","conectados":9})");
        // 1e999 is beyond what a double can hold, about 1.8e308, and the whole answer counts as
        // unreadable.
        QTest::newRow("un número fuera de rango") << 200 << true << QByteArray(R"({"clientes":[],"conectados":1e999})");
        // Balanced brackets, so it is the depth of 100000 arrays that the parser turns down.
        QTest::newRow("anidado sin fin") << 200 << true << QByteArray(QByteArray(100000, '[') + QByteArray(100000, ']'));
        // Well-formed JSON that goes over the limit by the 22 bytes around the filler, so size is
        // the one reason to refuse it.
        QTest::newRow("de más de 32 MB") << 200 << true
                                         << QByteArray(QByteArray(R"({"clientes":[],"x":")") + QByteArray(kTopeRespuesta, 'x') + "\"}");
    }
    void primeraCargaFallida()
    {
        QFETCH(int, codigo);
        QFETCH(bool, sesion);
        QFETCH(QByteArray, cuerpo);
        // A good customer and a 9 are prepared in all cases, so an answer wrongly accepted would
        // show up as a row or as "9 conectados".
        responder(QJsonArray{cliente(1, "Ana")}, {}, 9);
        m_clientes->codigo = codigo;
        if (!cuerpo.isEmpty())
            m_clientes->cuerpo = cuerpo;
        // Signed out before opening, so the first load finds no session and sends nothing, as the
        // request count below confirms.
        if (!sesion)
            m_b->k.b.cuenta.salir();
        NotasVistas notas(m_b->avisos());
        VistaClientes& v = abrir();
        QCOMPARE(filas().size(), 0);
        QCOMPARE(conectados(), s("0 conectados"));
        QVERIFY(visible("vacio"));
        QVERIFY(v.fallida());
        QCOMPARE(texto(&v, "vacio"), s("No pude cargar tus clientes. Revisa tu conexión y prueba otra vez con Recargar."));
        QVERIFY(!visible("cargando"));
        QCOMPARE(notas.avisos, QStringList{});
        QCOMPARE(m_clientes->pedidas().size(), sesion ? 1 : 0);
        if (codigo == 500)
            prueba::captura(v, s("clientes-fallida.png"));
    }

    // Reloading keeps what shows until a good answer replaces it; the open customer stays open
    // while one with its key is there.
    void recargar()
    {
        const QJsonObject canto{{s("cantados"), QJsonArray{cancion(s("Oye"), s("Gente"))}}};
        responder(QJsonArray{cliente(1, "Ana", canto), cliente(2, "Beto", canto)}, {}, 2);
        VistaClientes& v = abrir();
        boton(filas().at(1), "ver")->click();
        auto* recargar = v.findChild<QToolButton*>(s("recargar"));
        QVERIFY(recargar);

        m_clientes->codigo = 500;
        recargar->click();
        // Waiting for the second request first keeps the next check from passing on the idle state
        // before the reload.
        QTRY_COMPARE(m_clientes->pedidas().size(), 2);
        QTRY_VERIFY(!v.cargando());
        QCOMPARE(filas().size(), 2);
        QCOMPARE(conectados(), s("2 conectados"));
        QVERIFY(abierta(filas().at(1)));

        m_clientes->codigo = 200;
        // Ceci takes the first place with a new id and Beto keeps id 2. The count differs in each
        // reply, so the header tells when that reply has been applied.
        responder(QJsonArray{cliente(3, "Ceci", canto), cliente(2, "Beto", canto)}, {}, 5);
        recargar->click();
        QTRY_COMPARE(conectados(), s("5 conectados"));
        QCOMPARE(texto(filas().at(0), "apodo"), s("Ceci"));
        QVERIFY(!abierta(filas().at(0)));
        QVERIFY(abierta(filas().at(1)));

        // Without Beto no key matches, and the row that remains is not opened in his place.
        responder(QJsonArray{cliente(3, "Ceci", canto)}, {}, 1);
        recargar->click();
        QTRY_COMPARE(conectados(), s("1 conectados"));
        QCOMPARE(filas().size(), 1);
        QVERIFY(!abierta(filas().at(0)));
    }

    // Two loads at once: an older answer that arrives last does not put back what the newer one
    // replaced.
    void cargasSolapadas()
    {
        responder(QJsonArray{cliente(1, "Vieja")}, {}, 1);
        m_clientes->retener = true;
        VistaClientes& v = abrir(false);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        responder(QJsonArray{cliente(2, "Nueva")}, {}, 2);
        v.findChild<QToolButton*>(s("recargar"))->click();
        QTRY_COMPARE(m_servicio.retenidas(), 2);
        // Index 1 is the second held request, the newer one, so the answers arrive in reverse
        // order.
        m_servicio.soltarRetenida(1);
        QTRY_COMPARE(conectados(), s("2 conectados"));
        QCOMPARE(filas().size(), 1);
        QCOMPARE(texto(filas().at(0), "apodo"), s("Nueva"));
        m_servicio.soltarRetenidas();
        // The header already reads "2 conectados", so waiting on it alone would prove nothing. The
        // free turns show that the older request has finished.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTRY_COMPARE(conectados(), s("2 conectados"));
        QCOMPARE(filas().size(), 1);
        QCOMPARE(texto(filas().at(0), "apodo"), s("Nueva"));
    }

    // Names, songs and addresses of the public are shown as written, never as markup.
    void textoPlano()
    {
        const QString marcado = s("<b>Ana</b><img src=\"http://127.0.0.1:1/x.png\">");
        responder(QJsonArray{QJsonObject{{s("id"), 1}, {s("apodo"), marcado}, {s("ultima"), s("<i>ayer</i>")},
                                         {s("venues"), QJsonArray{s("<u>Bar</u>")}},
                                         {s("email"), s("<a href=\"http://x.example\">a@b.example</a>")},
                                         {s("cantados"), QJsonArray{cancion(s("<h1>Oye</h1>"), s("<s>Gente</s>"))}}}},
                  QJsonArray{QJsonObject{{s("apodo"), s("<b>Leo</b>")}}});
        VistaClientes& v = abrir();
        QWidget* fila = filas().value(0);
        QVERIFY(fila);
        boton(fila, "ver")->click();
        QCOMPARE(texto(fila, "apodo"), marcado);
        QCOMPARE(texto(fila, "cantados"), s("<h1>Oye</h1> — <s>Gente</s>"));
        QCOMPARE(texto(fila, "email"), s("✉︎ <a href=\"http://x.example\">a@b.example</a> (lo compartió contigo)"));
        // text() returns the same string in rich and plain format, so comparing texts cannot show
        // whether markup is rendered. The format of each label holding a "<" is checked as well,
        // and its object name is printed on failure.
        for (QLabel* l : v.findChildren<QLabel*>()) {
            if (l->text().contains(u'<'))
                QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName()));
        }
        QCOMPARE(v.findChild<QLabel*>(s("invitado"))->text(), s("🟢 <b>Leo</b>"));
        prueba::captura(v, s("clientes-texto-plano.png"));
    }

    void escapeCierra()
    {
        responder(QJsonArray{});
        VistaClientes& v = abrir();
        QVERIFY(v.isVisible());
        QTest::keyClick(&v, Qt::Key_Escape);
        QTRY_VERIFY(!v.isVisible());
        // Escape goes through QDialog's reject, so closing this way gives the same result as
        // cancelling.
        QCOMPARE(v.result(), int(QDialog::Rejected));
    }
};

// The class with Q_OBJECT lives in a .cpp, so the generated .moc has to be included after it or
// its meta-object would not be linked.
VRLN_TEST_MAIN(TstVistaClientes)
#include "tst_vistaclientes.moc"
