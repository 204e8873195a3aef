/*
 * Scripts the replies of a fake service, opens the report dialog on a venue profile and checks
 * what its widgets show, looking them up by object name. A test first sets the profiles and the
 * replies, then calls abrir(), because the dialog takes the active profile when it is built and
 * asks for its report on opening. Replies can be held and released one at a time, which lets a
 * test look at the dialog mid-request and fix the order of answers. The bench is rebuilt for each
 * data row, and cleanup() waits for open requests before the fakes are destroyed. Most checks
 * poll, since replies come back through the event loop.
 */
#include "banco_venues.h"

#include "support/calma.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/escritorio_falso.h"
#include "support/notas.h"
#include "support/plazos.h"
#include "venues/informenoche.h"
#include "venues/vistas/vistainformenoche.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// The literals are UTF-8, which the accents, "·", "—" and "€" in the expected texts depend on.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// Builds one profile as the service would send it. The extra fields in `mas` go in first, so id,
// venue and nombre overwrite any of the same name given there.
QJsonObject perfilInforme(const char* id, const char* nombre, bool venue = true, QJsonObject mas = {})
{
    mas.insert(s("id"), s(id));
    mas.insert(s("venue"), venue);
    mas.insert(s("nombre"), s(nombre));
    return mas;
}

// Labels count up from "8 pm", so horas({10, 5}) gives "8 pm" with 10 and "9 pm" with 5. Taking
// QJsonValue lets a row mix numbers with text such as "4" or "x".
QJsonArray horas(std::initializer_list<QJsonValue> n)
{
    QJsonArray a;
    int i = 8;
    for (const QJsonValue& v : n)
        a.append(QJsonObject{{s("texto"), QString(QString::number(i++) + s(" pm"))}, {s("n"), v}});
    return a;
}

// JSON that does not parse gives an empty object without any message, so a typo in a row's literal
// behaves like a reply with no fields.
QJsonObject objeto(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace


// The night report's sheet over the real venue store and account, against the fake service: the
// reading of a reply, the hours' bars, the night picker (the night picked last stays, however the
// replies arrive), a failed load, and the owner's link and switch saved through the venue store.
class TstVistaInformeNoche : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;
    // Built from the account, store and notices inside m_b, so it is declared after m_b and
    // destroyed before it.
    std::unique_ptr<VistaInformeNoche> m_v;

    Avisos& avisos() { return m_b->avisos(); }
    // The report requests the fake has received, oldest first: constFirst() is the opening load
    // and constLast() the latest pick or reload.
    QList<PeticionRecibida> informes() const { return m_perfiles->nocheEn(s("informe")); }

    // The venue store with these profiles, "A" active.
    void perfiles(const QJsonArray& lista)
    {
        // The same change goes into the fake's state and into the store, so both sides hold the
        // same profiles when the dialog opens.
        const QJsonObject cambios{{s("perfiles"), lista}, {s("perfil"), s("A")}};
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            m_web->estado.insert(it.key(), it.value());
        m_b->pet().aplicar(cambios);
    }
    // With no active profile this is a default PerfilVenue instead of an access to an empty
    // optional.
    PerfilVenue actual() { return m_b->venues.actual().value_or(PerfilVenue()); }

    // The sheet shown for the active profile; with `esperar`, its first load applied.
    VistaInformeNoche& abrir(bool esperar = true)
    {
        // The profile is handed over here, once. A test that needs another profile has to call
        // perfiles() or aplicar() before abrir().
        m_v = std::make_unique<VistaInformeNoche>(actual(), m_b->k.b.cuenta, m_b->venues, avisos());
        m_v->show();
        // A load that never ends only logs a warning, because QVERIFY returns without a value and
        // cannot be used in a function that returns a reference. The caller's own comparisons then
        // fail.
        if (esperar && !QTest::qWaitFor([this] { return !m_v->cargando(); }, prueba::kPlazoCuelgue))
            qWarning("el informe no cargó");
        return *m_v;
    }
    QWidget* hijo(const char* nombre) const { return m_v->findChild<QWidget*>(QString::fromLatin1(nombre)); }
    QPushButton* boton(const char* nombre) const { return m_v->findChild<QPushButton*>(QString::fromLatin1(nombre)); }
    // isVisibleTo() asks whether the widget would show inside the dialog, so one on a stack page
    // that is not current counts as hidden. A name that finds nothing counts as hidden too.
    bool visible(const char* nombre) const
    {
        QWidget* w = hijo(nombre);
        return w && w->isVisibleTo(m_v.get());
    }
    // A hidden or absent label reads as empty text. That lets QTRY_COMPARE poll it while the
    // dialog changes, and lets cifras() leave out the figures that are not shown.
    QString texto(const char* nombre) const
    {
        auto* l = m_v->findChild<QLabel*>(QString::fromLatin1(nombre));
        return l && l->isVisibleTo(m_v.get()) ? l->text() : QString();
    }
    // The figures shown, "<name>=<value>", in order.
    QStringList cifras() const
    {
        QStringList r;
        for (const char* n : {"personas", "peticiones", "karaokes", "repiten", "propinas"}) {
            if (const QString t = texto(n); !t.isEmpty())
                r << QString::fromLatin1(n) + u'=' + t;
        }
        return r;
    }
    // The rows of a list share one object name, so all visible labels with that name are gathered.
    QStringList filas(const char* nombre) const
    {
        QStringList r;
        for (QLabel* l : m_v->findChildren<QLabel*>(QString::fromLatin1(nombre))) {
            if (l->isVisibleTo(m_v.get()))
                r << l->text();
        }
        return r;
    }
    // Reads the width each bar was given as a number, not its size in pixels; barras() compares
    // the two separately.
    QList<double> anchos() const
    {
        QList<double> r;
        for (QWidget* b : m_v->findChildren<QWidget*>(s("barra"))) {
            if (b->isVisibleTo(m_v.get()))
                r << b->property("ancho").toDouble();
        }
        return r;
    }
    QComboBox* picker() const { return m_v->findChild<QComboBox*>(s("noche")); }
    // The name "propinas" is shared with the label of the tips figure; the type given to findChild
    // tells them apart.
    QCheckBox* interruptor() const { return m_v->findChild<QCheckBox*>(s("propinas")); }
    // Page 0 holds the spinner and page 1 the report.
    int pagina() const { return m_v->findChild<QStackedWidget*>()->currentIndex(); }
    // Picks a night as a user would. The night must be in the list; if it is missing, QVERIFY
    // marks the test failed but returns only from this helper.
    void elegir(const QString& noche)
    {
        const int i = picker()->findText(noche);
        QVERIFY(i >= 0);
        picker()->setCurrentIndex(i);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand.
        Q_EMIT picker()->activated(i);
    }
    // Parses the "datos" form field of save number i, counted from 0. The save must have arrived
    // already, since at() needs a valid index, so callers wait on the number of saves or on
    // something that follows the save.
    QJsonObject datosGuardados(qsizetype i) const
    {
        return QJsonDocument::fromJson(m_perfiles->acciones(s("guardar")).at(i).campo(s("datos")).toUtf8()).object();
    }
    // One report for each night, its number of people telling it apart.
    void tresNoches()
    {
        m_perfiles->noches = QJsonArray{s("2026-02-27"), s("2026-02-20"), s("2026-02-13")};
        // Gives 10 people to 2026-02-27, 11 to 2026-02-20 and 12 to 2026-02-13. Later tests
        // recognise the night on screen by these numbers.
        int personas = 10;
        for (const QJsonValue& n : std::as_const(m_perfiles->noches)) {
            m_perfiles->informes.insert(n.toString(), QJsonObject{{s("noche"), n}, {s("noche_texto"), QString(s("viernes ") + n.toString())},
                                                                  {s("personas"), personas++}});
        }
    }

private Q_SLOTS:
    // The server is started once for the whole run; init() renews everything else.
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        // The default pair: a venue with a currency, and a profile that is no venue and has an
        // empty name. Tests that need other fields replace the whole list with their own
        // perfiles() call.
        perfiles(QJsonArray{perfilInforme("A", "Bar Luna", true, {{s("moneda"), s("USD")}}), perfilInforme("yo", "", false)});
    }
    void cleanup()
    {
        // The dialog goes first, so replies released on the next line find no dialog to update.
        m_v.reset();
        m_servicio.soltarRetenidas();
        // The request slots are shared by the whole process. Waiting until all 4 are free keeps a
        // request of this test from taking a slot in the next one or reaching fakes that are
        // already destroyed.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // Every figure, line and list as the reading rules make them of one reply.
    void lecturas_data()
    {
        QTest::addColumn<QJsonObject>("inf");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("cifras");
        QTest::addColumn<QString>("aparte");
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<QStringList>("karaokes");

        // An empty list shows one sentence in place of its rows, under a separate object name that
        // lecturas() reads along with the rows.
        const QStringList sinTop{s("Sin peticiones de música.")};
        const QStringList sinKaraoke{s("Sin karaoke.")};
        // The karaoke figure is the length of the list, here 1. Amounts drop the decimals when
        // whole, so 5 gives "$5" while 25.5 gives "$25.50".
        QTest::newRow("completo")
            << objeto(R"({"noche_texto":"viernes de SALSA","personas":12,"peticiones":30,"repiten":4,"propinas":25.5,
                          "propinas_pendientes":{"n":1,"monto":5},"propinas_descartadas":{"n":2,"monto":3.25},
                          "top":[{"cancion":"Vivir mi vida","veces":5},{"cancion":"Amapola","veces":2}],
                          "karaokes":[{"nombre":"Ana","cancion":"Amapola","hora":"10:15 pm"}]})")
            << s("USD") << s("Viernes De Salsa")
            << QStringList{s("personas=12"), s("peticiones=30"), s("karaokes=1"), s("repiten=4"), s("propinas=$25.50")}
            << s("Aparte (no suman): 1 de ATH sin verificar ($5) · 2 que no llegaron ($3.25)")
            << QStringList{s("1. Vivir mi vida · 5"), s("2. Amapola · 2")} << QStringList{s("Ana — Amapola · 10:15 pm")};
        // People, requests and karaokes show 0 when absent, while the "repiten" and "propinas"
        // figures are left out.
        QTest::newRow("vacío: tres cifras en cero, sin línea aparte")
            << QJsonObject() << s("USD") << QString()
            << QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=0")} << QString() << sinTop << sinKaraoke;
        QTest::newRow("repiten ilegible se omite, el resto cuenta 0")
            << objeto(R"({"personas":"doce","peticiones":null,"repiten":"muchos"})") << s("USD") << QString()
            << QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=0")} << QString() << sinTop << sinKaraoke;
        // Whole numbers in text are accepted, and a JSON number is cut, not rounded: 9.9 gives 9.
        // A negative count is shown as it came.
        QTest::newRow("enteros en texto y con decimales")
            << objeto(R"({"personas":"7","peticiones":9.9,"repiten":"-2"})") << s("USD") << QString()
            << QStringList{s("personas=7"), s("peticiones=9"), s("karaokes=0"), s("repiten=-2")} << QString() << sinTop
            << sinKaraoke;
        // The cut applies to numbers only, so the text "7.5" is unreadable and counts 0. A real 0
        // in "repiten" is shown, unlike a missing or unreadable one.
        QTest::newRow("texto con decimales no es entero")
            << objeto(R"({"personas":"7.5","repiten":0})") << s("USD") << QString()
            << QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=0"), s("repiten=0")} << QString() << sinTop
            << sinKaraoke;
        QTest::newRow("propinas presentes en 0")
            << objeto(R"({"propinas":0})") << s("USD") << QString()
            << QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=0"), s("propinas=$0")} << QString() << sinTop
            << sinKaraoke;
        // Tips follow another rule than "repiten": the field being there is enough to show the
        // figure, and an unreadable amount counts 0.
        QTest::newRow("propinas ilegibles siguen presentes")
            << objeto(R"({"propinas":"mucho"})") << s("USD") << QString()
            << QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=0"), s("propinas=$0")} << QString() << sinTop
            << sinKaraoke;
        // The currency code is accepted in lower case. Euros put the sign after the amount and use
        // a decimal comma, and the absent pending group is written as 0 with 0 €.
        QTest::newRow("montos en texto entero y en euros")
            << objeto(R"({"propinas":"12","propinas_descartadas":{"n":"1","monto":2.5}})") << s("eur") << QString()
            << QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=0"), s("propinas=12 €")}
            << s("Aparte (no suman): 0 de ATH sin verificar (0 €) · 1 que no llegaron (2,50 €)") << sinTop << sinKaraoke;
        // A single pending tip is enough to bring up the line, and the discarded part is still
        // written with its zeros.
        QTest::newRow("1 pendiente y 0 descartadas: las dos partes")
            << objeto(R"({"propinas_pendientes":{"n":1,"monto":10},"propinas_descartadas":{"n":0,"monto":0}})") << s("USD")
            << QString() << QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=0")}
            << s("Aparte (no suman): 1 de ATH sin verificar ($10) · 0 que no llegaron ($0)") << sinTop << sinKaraoke;
        // An array or a text where an object is expected counts as no tips in that group, so the
        // line stays hidden.
        QTest::newRow("aparte de otro tipo cuenta vacío")
            << objeto(R"({"propinas_pendientes":[1,2],"propinas_descartadas":"3"})") << s("USD") << QString()
            << QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=0")} << QString() << sinTop << sinKaraoke;
        // "B" is not an object, so the valid song beside it is dropped too. The karaoke list
        // empties for the same reason, yet its figure counts the raw array: one object, 7 and null
        // make 3.
        QTest::newRow("una entrada mala vacía la lista; la cifra cuenta todas")
            << objeto(R"({"top":[{"cancion":"A","veces":1},"B"],"karaokes":[{"nombre":"Ana","cancion":"X","hora":"9"},7,null]})")
            << s("USD") << QString() << QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=3")} << QString() << sinTop
            << sinKaraoke;
        // Wrong types inside an object do not drop the entry. The number 5 as a song becomes empty
        // text, "3" is read as 3, and true counts 0; an absent hour leaves nothing after the "·".
        QTest::newRow("campos de otro tipo: texto vacío, cuenta 0")
            << objeto(R"({"top":[{"cancion":5,"veces":"3"},{"veces":true}],"karaokes":[{"nombre":["Ana"],"cancion":"X"}]})")
            << s("USD") << QString() << QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=1")} << QString()
            << QStringList{s("1.  · 3"), s("2.  · 0")} << QStringList{s(" — X · ")};
        QTest::newRow("listas de otro tipo")
            << objeto(R"({"top":{"cancion":"A"},"karaokes":"Ana","noche_texto":7})") << s("USD") << QString()
            << QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=0")} << QString() << sinTop << sinKaraoke;
        // Capitals are set only at the start of a word, and "<b>noche</b>" starts with "<", so it
        // stays as it is, while "ÑAME" becomes "Ñame".
        QTest::newRow("el texto del público se muestra tal cual")
            << objeto(R"({"noche_texto":"<b>noche</b> de ÑAME","top":[{"cancion":"<img src=x>","veces":1}]})")
            << s("USD") << s("<b>noche</b> De Ñame")
            << QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=0")} << QString()
            << QStringList{s("1. <img src=x> · 1")} << sinKaraoke;
    }
    void lecturas()
    {
        QFETCH(QJsonObject, inf);
        QFETCH(QString, moneda);
        QFETCH(QString, titulo);
        QFETCH(QStringList, cifras);
        QFETCH(QString, aparte);
        QFETCH(QStringList, top);
        QFETCH(QStringList, karaokes);
        // Replaces the list made in init() to set the currency of this row, and has to come before
        // abrir().
        perfiles(QJsonArray{perfilInforme("A", "Bar Luna", true, {{s("moneda"), moneda}})});
        m_perfiles->noches = QJsonArray{s("n1")};
        m_perfiles->informes.insert(s("n1"), inf);
        abrir();
        QCOMPARE(texto("cifrasTitulo"), titulo);
        // The fetched variable hides the method of the same name, hence `this->`.
        QCOMPARE(this->cifras(), cifras);
        QCOMPARE(texto("aparte"), aparte);
        // Joining the rows with the empty-list sentence proves that only one of them is shown: a
        // sentence left visible beside the songs would make the lists differ.
        QCOMPARE(filas("cancion") + filas("sinTop"), top);
        QCOMPARE(filas("karaoke") + filas("sinKaraoke"), karaokes);
        // A label left on automatic format draws as HTML any text that Qt takes for rich text.
        // Each label must therefore be plain text, be empty, or hold text that Qt would not read
        // as markup.
        for (QLabel* l : m_v->findChildren<QLabel*>())
            QVERIFY2(l->textFormat() == Qt::PlainText || l->text().isEmpty() || !Qt::mightBeRichText(l->text()),
                     qPrintable(l->text()));
    }

    // The hours' bars: the busiest is 260 points, the others in proportion; nothing below 1 scales.
    void barras_data()
    {
        QTest::addColumn<QJsonArray>("horas");
        QTest::addColumn<QList<double>>("anchos");
        // The busiest hour, 10, takes the full 260, and 5 takes 5 / 10 of it, 130.
        QTest::newRow("10 y 5") << horas({10, 5}) << QList<double>{260, 130};
        // With no hour above 0 there is nothing to scale by, and each bar is 0 instead of the
        // result of a division by zero.
        QTest::newRow("todas en 0") << horas({0, 0, 0}) << QList<double>{0, 0, 0};
        QTest::newRow("una sola") << horas({3}) << QList<double>{260};
        // "4" is read as 4 and is the busiest, so 1 gives 260 / 4 = 65. The unreadable and the
        // negative hour both get 0, never a negative width.
        QTest::newRow("en texto, ilegible y negativa") << horas({s("4"), s("x"), 1, -2}) << QList<double>{260, 0, 65, 0};
        QTest::newRow("sin horas: dicho como las otras listas") << QJsonArray() << QList<double>{};
    }
    void barras()
    {
        QFETCH(QJsonArray, horas);
        QFETCH(QList<double>, anchos);
        m_perfiles->noches = QJsonArray{s("n1")};
        m_perfiles->informes.insert(s("n1"), QJsonObject{{s("horas"), horas}});
        abrir();
        QCOMPARE(this->anchos(), anchos);
        // An hour with a bar of width 0 still has its row.
        QCOMPARE(m_v->findChildren<QWidget*>(s("hora")).size(), horas.size());
        QVERIFY(visible("horasTitulo"));
        QVERIFY(visible("horas"));
        auto* sinHoras = m_v->findChild<QLabel*>(s("sinHoras"));
        QCOMPARE(sinHoras && sinHoras->isVisibleTo(m_v.get()), horas.isEmpty());
        if (horas.isEmpty()) {
            QCOMPARE(sinHoras->text(), s("Sin horas con movimiento."));
            prueba::captura(*m_v, s("informenoche-sinhoras.png"));
        }
        // The layout must neither stretch nor squeeze a bar: its width in pixels is the computed
        // value, rounded.
        for (QWidget* b : m_v->findChildren<QWidget*>(s("barra")))
            QCOMPARE(b->width(), qRound(b->property("ancho").toDouble()));
    }

    // The title names the venue, or the DJ for their own pseudo-profile.
    void titulo_data()
    {
        QTest::addColumn<QString>("activo");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("venue") << s("A") << s("Informe · Bar Luna");
        // This profile's name is empty in init(), so the words in the title cannot come from it.
        QTest::newRow("yo como DJ") << s("yo") << s("Informe · Yo como DJ");
    }
    void titulo()
    {
        QFETCH(QString, activo);
        QFETCH(QString, titulo);
        // Only the active profile is sent, so the list applied in init() still supplies the
        // profile that the dialog opens on.
        m_b->pet().aplicar(QJsonObject{{s("perfil"), activo}});
        abrir();
        QCOMPARE(m_v->titulo()->text(), titulo);
        QCOMPARE(m_v->titulo()->textFormat(), Qt::PlainText);
        QCOMPARE(informes().constFirst().campo(s("perfil")), activo);
    }

    // The first request asks for no night (the service picks); the spinner until it answers; the
    // picker only with two nights or more, on the reported night.
    void primeraCarga_data()
    {
        QTest::addColumn<QJsonArray>("noches");
        QTest::addColumn<bool>("picker");
        QTest::newRow("ninguna") << QJsonArray() << false;
        QTest::newRow("una") << QJsonArray{s("2026-02-27")} << false;
        QTest::newRow("tres") << QJsonArray{s("2026-02-27"), s("2026-02-20"), s("2026-02-13")} << true;
    }
    void primeraCarga()
    {
        QFETCH(QJsonArray, noches);
        QFETCH(bool, picker);
        tresNoches();
        // tresNoches() fills the list of nights as well as the reports, so the row's own list has
        // to be set after it.
        m_perfiles->noches = noches;
        // Held before opening; otherwise the answer could arrive before the spinner is checked.
        m_perfiles->retenerNoches.insert(s("informe"));
        // Opened without waiting, since the load cannot end while its reply is held.
        VistaInformeNoche& v = abrir(false);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QCOMPARE(v.size(), QSize(640, 620));
        QVERIFY(v.isModal());
        QCOMPARE(pagina(), 0);
        QVERIFY(visible("cargando"));
        QVERIFY(!visible("noche"));
        // The whole form is compared, order included: the profile, then a night that is sent but
        // empty.
        QCOMPARE(informes().constFirst().formulario,
                 (QList<QPair<QString, QString>>{{s("perfil"), s("A")}, {s("noche"), QString()}}));
        if (picker)
            prueba::captura(v, s("informe-cargando.png"));
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(pagina(), 1);
        QCOMPARE(visible("noche"), picker);
        QCOMPARE(visible("tituloPicker"), picker);
        // No night was asked for, so the one reported here was taken from the reply.
        QCOMPARE(v.noche(), noches.isEmpty() ? QString() : s("2026-02-27"));
        if (picker) {
            QCOMPARE(this->picker()->count(), 3);
            QCOMPARE(this->picker()->currentText(), s("2026-02-27"));
            QCOMPARE(this->picker()->width(), 200);
            QCOMPARE(texto("cifrasTitulo"), s("Viernes 2026-02-27"));
        }
        // Filling the picker and setting its current night must not count as a pick, which would
        // send a second request.
        QCOMPARE(informes().size(), 1);
    }

    // A picked night is asked for by its key and replaces the report in place, without the spinner.
    void elegirNoche()
    {
        tresNoches();
        abrir();
        // Set after the first load is in, so only the request made by the pick is held.
        m_perfiles->retenerNoches.insert(s("informe"));
        elegir(s("2026-02-20"));
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QCOMPARE(informes().constLast().campo(s("noche")), s("2026-02-20"));
        QCOMPARE(pagina(), 1);
        // The old report, with 10 people, stays on screen until the reply for the new night
        // arrives.
        QCOMPARE(texto("personas"), s("10"));
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(texto("personas"), s("11"));
        QCOMPARE(m_v->noche(), s("2026-02-20"));
        QCOMPARE(picker()->currentText(), s("2026-02-20"));
        QCOMPARE(informes().size(), 2);
    }

    // Two nights picked while the first answer is on its way: whatever order the replies take, the
    // night picked last is the one on screen.
    void ultimaNocheGana_data()
    {
        QTest::addColumn<bool>("alReves");
        QTest::newRow("en orden") << false;
        QTest::newRow("la vieja llega última") << true;
    }
    void ultimaNocheGana()
    {
        QFETCH(bool, alReves);
        tresNoches();
        abrir();
        m_perfiles->retenerNoches.insert(s("informe"));
        elegir(s("2026-02-20"));
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        elegir(s("2026-02-13"));
        QTRY_COMPARE(m_servicio.retenidas(), 2);
        // Held replies are numbered by arrival: 0 is for 2026-02-20 with 11 people, 1 for
        // 2026-02-13 with 12.
        if (alReves) {
            m_servicio.soltarRetenida(1);
            QTRY_COMPARE(texto("personas"), s("12"));
            // This late answer carries 11 people and has to be dropped, leaving the 12 already
            // shown.
            m_servicio.soltarRetenida(0);
        } else {
            m_servicio.soltarRetenida(0);
            // The old answer is in before the new one leaves.
            QTRY_COMPARE(TurnosServidor::shared().libres(), 3);
            // Releasing the first reply moved the remaining one down to index 0.
            m_servicio.soltarRetenida(0);
        }
        // A dropped reply changes nothing on screen, so there is no new text to poll for before
        // the final comparisons.
        QVERIFY(prueba::calma());
        QCOMPARE(texto("personas"), s("12"));
        QCOMPARE(texto("cifrasTitulo"), s("Viernes 2026-02-13"));
        QCOMPARE(m_v->inf().value(s("noche")).toString(), s("2026-02-13"));
        QCOMPARE(picker()->currentText(), s("2026-02-13"));
    }

    // A first load that fails leaves the empty report: no message, no spinner, the link to create.
    void cargaFallida_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::newRow("servicio caído") << 500;
        QTest::newRow("sin red") << 0;
    }
    void cargaFallida()
    {
        QFETCH(int, codigo);
        // The stored profile has a link and its tips switched on, yet the checks below expect
        // neither. After a failed load the dialog shows an empty report and does not fall back on
        // the profile.
        perfiles(QJsonArray{perfilInforme("A", "Bar Luna", true, {{s("informe_url"), s("https://x.example/i/1")},
                                                                  {s("informe_propinas"), 1}})});
        m_perfiles->codigoDe.insert(s("informe"), codigo);
        // Created before the dialog opens so that a warning raised during the load would be in its
        // list.
        NotasVistas notas(avisos());
        abrir();
        QCOMPARE(pagina(), 1);
        QCOMPARE(cifras(), (QStringList{s("personas=0"), s("peticiones=0"), s("karaokes=0")}));
        QCOMPARE(texto("aparte"), QString());
        QCOMPARE(texto("sinTop"), s("Sin peticiones de música."));
        QCOMPARE(texto("sinKaraoke"), s("Sin karaoke."));
        QCOMPARE(texto("sinHoras"), s("Sin horas con movimiento."));
        QVERIFY(visible("crear"));
        QVERIFY(!visible("enlace"));
        QVERIFY(!interruptor()->isChecked());
        QVERIFY(!visible("noche"));
        QCOMPARE(notas.avisos, QStringList());
        if (codigo == 500)
            prueba::captura(*m_v, s("informe-fallido.png"));
    }

    // The pictures of a full report and of a night with nothing in it.
    void capturas()
    {
        tresNoches();
        m_perfiles->informes.insert(
            s("2026-02-27"),
            objeto(R"({"noche":"2026-02-27","noche_texto":"viernes 27 de febrero","personas":48,"peticiones":131,"repiten":9,
                       "propinas":212.5,"propinas_pendientes":{"n":2,"monto":15},"propinas_descartadas":{"n":1,"monto":5},
                       "karaokes":[{"nombre":"Ana","cancion":"Amapola","hora":"10:15 pm"},{"nombre":"Luis","cancion":"Vivir mi vida","hora":"11:02 pm"}],
                       "top":[{"cancion":"Vivir mi vida","veces":7},{"cancion":"Pedro Navaja","veces":5},{"cancion":"Amapola","veces":3}],
                       "horas":[{"texto":"9 pm","n":12},{"texto":"10 pm","n":31},{"texto":"11 pm","n":24},{"texto":"12 am","n":6}]})"));
        // With a link in the profile, the picture shows the link and its buttons instead of the
        // button that creates one.
        perfiles(QJsonArray{perfilInforme("A", "Bar Luna", true, {{s("informe_url"), s("https://vireluna.example/informe/a1b2c3")}})});
        abrir();
        prueba::captura(*m_v, s("informe-cargado.png"));
        // Changed after the first load but before the pick, and the new text is expected below, so
        // a report is fetched when its night is picked.
        m_perfiles->informes.insert(s("2026-02-20"), objeto(R"({"noche":"2026-02-20","noche_texto":"viernes 20 de febrero"})"));
        elegir(s("2026-02-20"));
        QTRY_COMPARE(texto("cifrasTitulo"), s("Viernes 20 De Febrero"));
        QCOMPARE(texto("sinHoras"), s("Sin horas con movimiento."));
        prueba::captura(*m_v, s("informe-vacio.png"));
    }

    // "Crear el enlace privado" saves through the venue store and reloads: the link and its three
    // buttons. "Cambiar el enlace" does the same with "informe_nuevo", at once, and the new link
    // replaces the old one.
    void enlaceDelDueno()
    {
        abrir();
        QVERIFY(visible("crear"));
        QVERIFY(!visible("copiar"));
        QTest::mouseClick(boton("crear"), Qt::LeftButton);
        // Two requests are the opening load and the reload. The reload starts only after the save
        // is answered, so the save can be read below without waiting.
        QTRY_COMPARE(informes().size(), 2);
        QCOMPARE(m_perfiles->acciones(s("guardar")).size(), 1);
        QCOMPARE(m_perfiles->acciones(s("guardar")).constFirst().campo(s("perfil")), s("A"));
        // Only the requested action is sent, not the rest of the profile.
        QCOMPARE(datosGuardados(0), (QJsonObject{{s("informe_crear"), 1}}));
        // The previous wait ended when the reload was received, which is before its reply is on
        // screen, so the label is polled too. The fake numbers its links, which makes the second
        // one differ from the first.
        QTRY_COMPARE(texto("enlace"), s("https://vireluna.example/informe/A-1"));
        QCOMPARE(m_v->findChild<QLabel*>(s("enlace"))->textInteractionFlags(), Qt::TextSelectableByMouse);
        QVERIFY(!visible("crear"));
        for (const char* b : {"copiar", "abrir", "cambiar"})
            QVERIFY2(visible(b), b);
        QTest::mouseClick(boton("cambiar"), Qt::LeftButton);
        QTRY_COMPARE(texto("enlace"), s("https://vireluna.example/informe/A-2"));
        QCOMPARE(datosGuardados(1), (QJsonObject{{s("informe_nuevo"), 1}}));
        QCOMPARE(informes().size(), 3);
    }

    // "Copiar enlace" leaves exactly the link on the clipboard with its note; "Abrir" hands only
    // web addresses with a host to the browser.
    void copiarYAbrir_data()
    {
        QTest::addColumn<QString>("enlace");
        QTest::addColumn<bool>("abre");
        QTest::newRow("https") << s("https://vireluna.example/informe/a1") << true;
        QTest::newRow("http") << s("http://vireluna.example/informe/a1") << true;
        // The scheme is right but the host is empty, so a check of the scheme alone would let this
        // address through.
        QTest::newRow("https sin host") << s("https:///informe") << false;
        QTest::newRow("javascript") << s("javascript:alert(1)") << false;
        QTest::newRow("archivo") << s("file:///etc/passwd") << false;
    }
    void copiarYAbrir()
    {
        QFETCH(QString, enlace);
        QFETCH(bool, abre);
        perfiles(QJsonArray{perfilInforme("A", "Bar Luna", true, {{s("informe_url"), enlace}})});
        // Has to exist before "abrir" is clicked, since the addresses it collects are what the
        // last line compares.
        EscritorioFalso escritorio;
        NotasVistas notas(avisos());
        abrir();
        QCOMPARE(texto("enlace"), enlace);
        // Another text goes in first, so a link left by an earlier copy cannot make the next
        // comparison pass.
        QApplication::clipboard()->setText(s("otra cosa"));
        QTest::mouseClick(boton("copiar"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), enlace);
        QCOMPARE(notas.notas, QStringList{s("Enlace del informe copiado.")});
        QTest::mouseClick(boton("abrir"), Qt::LeftButton);
        // The restriction is on opening only: the lines above expect the refused addresses to be
        // shown and copied like the others.
        QCOMPARE(escritorio.abiertas, abre ? QList<QUrl>{QUrl(enlace)} : QList<QUrl>{});
    }

    // The switch saves "informe_propinas" as the integer 1 or 0 through the venue store; a save the
    // service takes reloads nothing and the switch keeps the value.
    void interruptorPropinas()
    {
        abrir();
        QVERIFY(!interruptor()->isChecked());
        interruptor()->click();
        QTRY_COMPARE(m_perfiles->acciones(s("guardar")).size(), 1);
        QCOMPARE(datosGuardados(0), (QJsonObject{{s("informe_propinas"), 1}}));
        // A JSON boolean is not a double, so this tells the number 1 apart from true.
        QVERIFY(datosGuardados(0).value(s("informe_propinas")).isDouble());
        // Waits until the store has taken the first save, so the second click does not overlap
        // with it.
        QTRY_VERIFY(m_b->venues.actual()->informePropinas);
        interruptor()->click();
        QTRY_COMPARE(m_perfiles->acciones(s("guardar")).size(), 2);
        QCOMPARE(datosGuardados(1), (QJsonObject{{s("informe_propinas"), 0}}));
        QTRY_VERIFY(!m_b->venues.actual()->informePropinas);
        // Something that must not happen cannot be polled for: the count is already 1 and would
        // pass at once. The pause gives an unwanted reload time to show up.
        QTest::qWait(50);
        QTRY_COMPARE(informes().size(), 1);
        QVERIFY(!interruptor()->isChecked());
        QVERIFY(!m_v->propinas());
    }

    // A report asked for before the DJ clicked the switch answers with the old value: the click stays.
    void interruptorConCargaEnCamino()
    {
        tresNoches();
        abrir();
        m_perfiles->retenerNoches.insert(s("informe"));
        elegir(s("2026-02-20"));
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // The click falls between the report request and its reply, which is the overlap under
        // test. Saves are not held, so this one goes through first.
        interruptor()->click();
        QTRY_COMPARE(m_perfiles->acciones(s("guardar")).size(), 1);
        QVERIFY(m_perfiles->nocheEn(s("informe")).constLast().campo(s("noche")) == s("2026-02-20"));
        // The held reply was made before the save: it still says the tips are hidden.
        m_servicio.soltarRetenidas();
        // The 11 people prove that the late reply was applied, so the switch below kept its value
        // against a report that did reach the screen.
        QTRY_COMPARE(texto("personas"), s("11"));
        QVERIFY(interruptor()->isChecked());
        QVERIFY(m_v->propinas());
    }

    // A refused save of the switch is said in the warning, and the report is asked again: the switch
    // shows what the service holds, not what the DJ clicked.
    void interruptorFallido_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("con mensaje") << QByteArray(R"({"message":"No eres el DJ de este venue."})")
                                     << s("No eres el DJ de este venue.");
        // When the reply has no message, the warning falls back on a fixed sentence with the HTTP
        // code.
        QTest::newRow("sin mensaje") << QByteArray("{}") << s("No se pudo guardar (código 500).");
    }
    void interruptorFallido()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, aviso);
        // Tips start switched on, so the click asks for off and a restored switch can be told from
        // one that kept the click.
        perfiles(QJsonArray{perfilInforme("A", "Bar Luna", true, {{s("informe_propinas"), 1}})});
        NotasVistas notas(avisos());
        abrir();
        QVERIFY(interruptor()->isChecked());
        // Set after the opening load and for saves only, so the reload that follows the refusal
        // still succeeds.
        m_perfiles->codigoDe.insert(s("guardar"), 500);
        m_perfiles->cuerpoDe.insert(s("guardar"), cuerpo);
        // Holding the reload makes it possible to see the switch after the refusal but before the
        // service confirms its value.
        m_perfiles->retenerNoches.insert(s("informe"));
        interruptor()->click();
        // The switch changes with the click itself; no event has been processed yet, so the
        // refusal cannot have arrived.
        QVERIFY(!interruptor()->isChecked());
        // The reload is sent in answer to the refusal, so once it is here the warning has been
        // raised and can be compared without polling.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QCOMPARE(notas.avisos, QStringList{aviso});
        // Back at once to what the service last said, then the reload confirms it.
        QVERIFY(interruptor()->isChecked());
        QCOMPARE(informes().size(), 2);
        m_servicio.soltarRetenidas();
        // All slots free means the reload has been answered; the next line delivers the events
        // still queued before the switch is read again.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QCoreApplication::processEvents();
        QVERIFY(interruptor()->isChecked());
        QVERIFY(m_v->propinas());
        prueba::captura(*m_v, s("informe-interruptor-fallido.png"));
    }

    // The reading of the hours' scale and of the words' capitals, without the screen.
    void reglas()
    {
        InformeNoche r;
        r.horas = {{s("a"), 10}, {s("b"), 5}};
        QCOMPARE(r.anchos(), (QList<double>{260, 130}));
        r.horas = {{s("a"), 0}, {s("b"), 0}};
        QCOMPARE(r.anchos(), (QList<double>{0, 0}));
        // The double space and the tab are kept as they are. A word starts after any of them, and
        // the letters after its first are lowered, so "sALSA" gives "Salsa".
        QCOMPARE(InformeNoche::capitalizado(s("sábado  de\tsALSA")), s("Sábado  De\tSalsa"));
        QCOMPARE(InformeNoche::capitalizado(QString()), QString());
        // Adding 5 to the largest qint64 would overflow, and the line must still show for such
        // counts.
        r.pendientes.n = std::numeric_limits<qint64>::max();
        r.descartadas.n = 5;
        QVERIFY(r.hayAparte());
        // The two counts are judged together: -3 and 3 cancel to 0 and hide the line, although
        // neither is 0 by itself.
        r.pendientes.n = -3;
        r.descartadas.n = 3;
        QVERIFY(!r.hayAparte());
    }
};

// Creates the QApplication that the widgets and the clipboard need, then runs the slots. The class
// is declared in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(TstVistaInformeNoche)
#include "tst_vistainformenoche.moc"
