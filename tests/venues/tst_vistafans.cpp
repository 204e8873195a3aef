/*
 * Drives the sheet that mails a notice to the fans, from its opening to the answer of a send, with
 * a fake service behind a real account and store. The list's reply brings the header, the quota
 * and the first row; rows and note go into a preview, and the send repeats the previewed data
 * after a confirmation and then reloads the list. An edit in between empties the preview, which
 * blocks the send until a new one arrives. Replies, error codes and holds are set on m_perfiles by
 * route, and must be in place before the action that asks for them.
 */
#include "banco_venues.h"

#include "support/captura.h"
#include "support/dialogos_abiertos.h"
#include "support/direcciones.h"
#include "support/plazos.h"
#include "app/idioma.h"
#include "venues/vistas/vistafans.h"

#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Used for text with accents and for JSON keys; the helpers below take object names and routes as
// Latin-1 because those are plain ASCII.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// JSON that does not parse gives an empty object with no error, so a typo in a literal here shows
// up as a test that sees default values.
QJsonObject objetoFans(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// With `venue` false it describes a profile that is not a venue, as "yo" is in init().
QJsonObject perfilFans(const char* id, const char* nombre, bool venue = true)
{
    return {{s("id"), s(id)}, {s("venue"), venue}, {s("nombre"), s(nombre)}};
}

} // namespace


// The fans' notice over the real venue store and account, against the fake service: the lines read
// from the list, the rows, the preview and the send with its confirmation, the notices, and a send
// that carries exactly what was previewed.
class TstVistaFans : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared so that implicit destruction runs in the same order as cleanup(): sheet, bench,
    // fakes, home folder, server.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;
    std::unique_ptr<VistaFans> m_v;

    // Asks the fake again on each call, so a QTRY macro can poll it while requests come in.
    QList<PeticionRecibida> pedidas(const char* ruta) const { return m_perfiles->nocheEn(QString::fromLatin1(ruta)); }
    // Expected dates are taken from the app's own clock, not from the system's, so they follow
    // whatever Reloj has as current.
    QDateTime ahora() const { return Reloj::actual().ahora(); }

    // The sheet shown; with `esperar`, its list answered and its first row there.
    VistaFans& abrir(bool esperar = true)
    {
        m_v = std::make_unique<VistaFans>(m_b->k.b.cuenta, m_b->venues);
        m_v->show();
        // The first row is the sign that the list was answered, and it comes after a failed list
        // too, so this wait also serves the failure tests.
        if (esperar && !QTest::qWaitFor([this] { return !m_v->filas().isEmpty(); }, prueba::kPlazoCuelgue))
            qWarning("la lista no cargó");
        return *m_v;
    }
    QPushButton* boton(const char* nombre) const { return m_v->findChild<QPushButton*>(QString::fromLatin1(nombre)); }
    // False for a widget that does not exist as well as for a hidden one.
    bool visible(const char* nombre) const
    {
        QWidget* w = m_v->findChild<QWidget*>(QString::fromLatin1(nombre));
        return w && w->isVisibleTo(m_v.get());
    }
    // Hidden and absent labels both read as a null QString, so comparing with QString() means that
    // no such line is shown.
    QString texto(const char* nombre) const
    {
        auto* l = m_v->findChild<QLabel*>(QString::fromLatin1(nombre));
        return l && l->isVisibleTo(m_v.get()) ? l->text() : QString();
    }
    // The history lines in the order the widgets were created, which the tests compare with the
    // order of the reply.
    QStringList envios() const
    {
        QStringList r;
        for (QLabel* l : m_v->findChildren<QLabel*>(s("envio"))) {
            if (l->isVisibleTo(m_v.get()))
                r << l->text();
        }
        return r;
    }
    // The row widgets, as opposed to m_v->filas(), which holds their data. The data changes at
    // once; after adding or removing rows the tests wait for the widgets with QTRY.
    QList<QWidget*> filas() const
    {
        QList<QWidget*> r;
        for (QWidget* w : m_v->findChildren<QWidget*>(s("fila"))) {
            if (w->isVisibleTo(m_v.get()))
                r << w;
        }
        return r;
    }
    // Builds the expected "items" independently of the sheet, with days counted from today: {"A",
    // 0} is today at A and {"yo", 1} tomorrow at yo. QJsonObject writes its keys sorted, so
    // "fecha" comes before "perfil".
    QString items(std::initializer_list<std::pair<const char*, int>> filas) const
    {
        QJsonArray a;
        for (const auto& [perfil, dias] : filas)
            a.append(QJsonObject{{s("perfil"), s(perfil)}, {s("fecha"), ymd(ahora().addDays(dias))}});
        return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
    }
    // A successful preview of what the sheet holds now.
    void previaHecha()
    {
        // The earlier requests are counted first, because vista() may still hold an older preview
        // and would pass before this click had any effect.
        const qsizetype antes = pedidas("fans/vista").size();
        QTest::mouseClick(boton("previa"), Qt::LeftButton);
        QTRY_COMPARE(pedidas("fans/vista").size(), antes + 1);
        QTRY_VERIFY(m_v->vista().has_value());
    }
    // Null when no box is open. Tests look for the box right after the click that opens it, so it
    // must be shown without blocking.
    QMessageBox* confirmacion() const { return prueba::abierto<QMessageBox>(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        // Two venues and one profile that is not a venue, with A active: enough to tell the active
        // one from the others and to count the choices in a row.
        const QJsonObject cambios{
            {s("perfiles"), QJsonArray{perfilFans("yo", "", false), perfilFans("A", "Bar Luna"), perfilFans("B", "Café Sol")}},
            {s("perfil"), s("A")}};
        // The same values go into the fake's state and straight into the store, so the two sides
        // agree whichever one is read.
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            m_web->estado.insert(it.key(), it.value());
        m_b->pet().aplicar(cambios);
        // By default nothing blocks a send: 12 fans, none used of 1, "puede" and the address both
        // true. Tests override just the part they examine.
        m_perfiles->fans = objetoFans(R"({"fans":12,"usados":0,"limite":1,"puede":true,"direccion_ok":true,"envios":[]})");
        // In a raw string the \n stays as two characters, and the JSON parser is what turns it
        // into a line break.
        m_perfiles->vistaFans = objetoFans(R"({"remitente":"DJ Luna <avisos@vireluna.example>","asunto":"Esta semana toco en Bar Luna",
                                               "texto":"Hola:\nEl viernes toco en Bar Luna.\n¡Los espero!","fans":12})");
    }
    void cleanup()
    {
        // A test that stops halfway may leave its confirmation open; it is rejected while the
        // sheet is still alive.
        if (QMessageBox* c = confirmacion())
            c->reject();
        // Dropped before the held replies are released, so that none of them reaches a sheet on
        // its way out.
        m_v.reset();
        m_servicio.soltarRetenidas();
        // The turns outlive the test, so the next one starts with the four of them free.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // The header, the quota and the history as the list's reply gives them.
    void lineas_data()
    {
        QTest::addColumn<QJsonObject>("estado");
        QTest::addColumn<QString>("cabecera");
        QTest::addColumn<QString>("cupo");
        QTest::addColumn<QStringList>("historia");

        // With nothing in the reply, fans and used sends count as 0 but the limit as 1, which
        // gives the singular "envío".
        QTest::newRow("vacío") << QJsonObject() << s("Le llega a 0 fans") << s("0 de 1 envío esta semana") << QStringList();
        QTest::newRow("uno por semana") << objetoFans(R"({"fans":12,"usados":0,"limite":1,"envios":[]})")
                                        << s("Le llega a 12 fans") << s("0 de 1 envío esta semana") << QStringList();
        // The noun follows the limit and not the sends used: "1 de 3 envíos".
        QTest::newRow("tres por semana") << objetoFans(R"({"fans":"40","usados":1,"limite":3})") << s("Le llega a 40 fans")
                                         << s("1 de 3 envíos esta semana") << QStringList();
        QTest::newRow("límite en texto") << objetoFans(R"({"usados":"2","limite":"2"})") << s("Le llega a 0 fans")
                                         << s("2 de 2 envíos esta semana") << QStringList();
        // An absent limit means 1, but one that is present and cannot be read counts as 0, which
        // takes the plural.
        QTest::newRow("límite ilegible cuenta 0") << objetoFans(R"({"usados":1,"limite":"mucho"})") << s("Le llega a 0 fans")
                                                  << s("1 de 0 envíos esta semana") << QStringList();
        // "abiertos" is written when its key is present, even if unreadable, as "x" becomes 0, and
        // left out when it is absent. For "prueba" the number 1 counts as true and the text "true"
        // does not. "10" as text is read as 10, a total that is absent as 0, and a date that is
        // not text as nothing.
        QTest::newRow("envío de prueba sin abiertos, otro con abiertos")
            << objetoFans(R"({"fans":3,"usados":1,"envios":[
                   {"creado":"27 feb, 6:10 pm","prueba":true,"enviados":3,"total":3,"entraron":1},
                   {"creado":"20 feb","prueba":false,"enviados":"10","total":12,"abiertos":2,"entraron":0},
                   {"creado":"13 feb","prueba":1,"enviados":1,"total":1,"abiertos":"x"},
                   {"creado":5,"prueba":"true"}]})")
            << s("Le llega a 3 fans") << s("1 de 1 envío esta semana")
            << QStringList{s("27 feb, 6:10 pm (prueba) · enviados 3 de 3 · entraron a la página esa noche: 1"),
                           s("20 feb · enviados 10 de 12 · abiertos 2 · entraron a la página esa noche: 0"),
                           s("13 feb (prueba) · enviados 1 de 1 · abiertos 0 · entraron a la página esa noche: 0"),
                           s(" · enviados 0 de 0 · entraron a la página esa noche: 0")};
        // An object where a list is expected is taken as no history; its fields are not read as
        // one send.
        QTest::newRow("envios que no es lista") << objetoFans(R"({"envios":{"creado":"x"}})") << s("Le llega a 0 fans")
                                                << s("0 de 1 envío esta semana") << QStringList();
    }
    void lineas()
    {
        QFETCH(QJsonObject, estado);
        QFETCH(QString, cabecera);
        QFETCH(QString, cupo);
        QFETCH(QStringList, historia);
        m_perfiles->fans = estado;
        abrir();
        // The static functions and the labels are compared with the same expectation, so a wrong
        // text can be traced to the reading of the reply or to the sheet that shows it.
        QCOMPARE(VistaFans::lineaFans(estado), cabecera);
        QCOMPARE(VistaFans::lineaCupo(estado), cupo);
        QCOMPARE(texto("cuantos"), cabecera);
        QCOMPARE(texto("cupo"), cupo);
        QCOMPARE(envios(), historia);
        // The section disappears with no sends, so no empty block is left behind.
        QCOMPARE(visible("envios"), !historia.isEmpty());
        QCOMPARE(pedidas("fans").constFirst().formulario, (QList<QPair<QString, QString>>{{s("v"), s("1")}}));
    }

    // Opening: the list, then one row for today at the active venue; "Enviar…" waits for a preview.
    void apertura()
    {
        // Just the list's route is held, which keeps the sheet in the state before its first
        // answer; hence the opening without a wait.
        m_perfiles->retenerNoches.insert(s("fans"));
        VistaFans& v = abrir(false);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QCOMPARE(v.size(), QSize(640, 640));
        QVERIFY(v.isModal());
        QCOMPARE(v.titulo()->text(), s("Avisar a mis fans"));
        QVERIFY(v.filas().isEmpty());
        QCOMPARE(texto("cuantos"), s("Le llega a 0 fans"));
        // There is no row yet, and without rows there is nothing to preview.
        QVERIFY(!boton("previa")->isEnabled());
        prueba::captura(v, s("fans-cargando.png"));
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(v.filas().size(), 1);
        QCOMPARE(texto("cuantos"), s("Le llega a 12 fans"));
        QCOMPARE(v.filas().constFirst().perfil, s("A"));
        // Compared as formatted days because the row and this line read the clock at different
        // moments.
        QCOMPARE(ymd(v.filas().constFirst().fecha), ymd(ahora()));
        QCOMPARE(filas().size(), 1);
        // The date editor shows a calendar day, so the expected one is taken in local time; near
        // midnight the UTC day could be another.
        QCOMPARE(filas().constFirst()->findChild<QDateEdit*>(s("dia"))->date(), ahora().toLocalTime().date());
        QCOMPARE(filas().constFirst()->findChild<QComboBox*>(s("perfil"))->currentText(), s("Bar Luna"));
        // The choices include "yo", the profile that is not a venue, besides A and B.
        QCOMPARE(filas().constFirst()->findChild<QComboBox*>(s("perfil"))->count(), 3);
        // Even a single row can be removed, which is how sinFilas() empties the sheet.
        QVERIFY(filas().constFirst()->findChild<QToolButton*>(s("quitar")));
        QVERIFY(!visible("envios"));
        QVERIFY(!visible("vistaPrevia"));
        QVERIFY(boton("previa")->isEnabled());
        // The reply allows sending, so what keeps this button off is the preview that has not been
        // made.
        QVERIFY(!boton("enviar")->isEnabled());
        QCOMPARE(boton("enviar")->text(), s("Enviar…"));
        prueba::captura(v, s("fans-cargado.png"));
    }

    void fechaDelIdioma_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("visto");
        QTest::newRow("es") << s("es") << s("18 dic 2026");
        QTest::newRow("en") << s("en") << s("Dec 18, 2026");
    }
    // A row's date reads as the chosen language writes dates, whatever the system's locale.
    void fechaDelIdioma()
    {
        QFETCH(QString, idioma);
        Idioma& lengua = m_b->k.b.nucleo.idioma;
        // Set before the sheet is built, so its date editor is created with the chosen language.
        lengua.setCodigo(idioma);
        abrir();
        QCOMPARE(filas().size(), 1);
        filas().constFirst()->findChild<QDateEdit*>(s("dia"))->setDate(QDate(2026, 12, 18));
        // What is sent does not depend on the language: the day stays 2026-12-18 while the editor
        // shows "18 dic 2026" or "Dec 18, 2026".
        QCOMPARE(ymd(m_v->filas().constFirst().fecha).left(10), s("2026-12-18"));
        const QString visto = filas().constFirst()->findChild<QDateEdit*>(s("dia"))->text();
        // Put back before QTEST, which leaves the function when the texts differ.
        lengua.setCodigo(s("es"));
        QTEST(visto, "visto");
    }

    // A list that fails leaves the empty state: 0 fans, one send a week, no notices, and the row
    // still comes.
    void listaFallida()
    {
        // Just the list's route answers 500; the preview still works, which the end of this test
        // relies on.
        m_perfiles->codigoDe.insert(s("fans"), 500);
        VistaFans& v = abrir();
        QCOMPARE(v.filas().size(), 1);
        QCOMPARE(texto("cuantos"), s("Le llega a 0 fans"));
        QCOMPARE(texto("cupo"), s("0 de 1 envío esta semana"));
        QVERIFY(!visible("modoPrueba"));
        QVERIFY(!visible("sinDireccion"));
        QVERIFY(!visible("envios"));
        QVERIFY(!visible("mensaje"));
        prueba::captura(v, s("fans-lista-fallida.png"));
        // After a preview only the missing preview held the send back.
        previaHecha();
        QVERIFY(boton("enviar")->isEnabled());
    }

    // "Añadir un día" dates the new rows tomorrow, the day after, whatever the rows hold, at the
    // active venue; at 7 rows it waits, and removing one frees it.
    void filasDeDias()
    {
        VistaFans& v = abrir();
        // The active venue changes after the first row was created at A, so the new rows must take
        // B at the moment they are added.
        m_b->pet().aplicar(QJsonObject{{s("perfil"), s("B")}});
        // The first row moves 20 days ahead to prove that new dates are counted from today and not
        // from the latest row.
        filas().constFirst()->findChild<QDateEdit*>(s("dia"))->setDate(ahora().toLocalTime().date().addDays(20));
        QCOMPARE(ymd(v.filas().constFirst().fecha), ymd(ahora().addDays(20)));
        // Each new row is dated today plus the number of rows already there: with 1 row it is
        // tomorrow, and with 6 rows, the last turn, today plus 6.
        for (int i = 1; i < VistaFans::kMaxFilas; ++i) {
            QVERIFY(boton("agregar")->isEnabled());
            QTest::mouseClick(boton("agregar"), Qt::LeftButton);
            QCOMPARE(v.filas().size(), i + 1);
            QCOMPARE(ymd(v.filas().constLast().fecha), ymd(ahora().addDays(i)));
            QCOMPARE(v.filas().constLast().perfil, s("B"));
        }
        QTRY_COMPARE(filas().size(), 7);
        QVERIFY(!boton("agregar")->isEnabled());
        // Called directly because the button is disabled; the limit of 7 has to hold in the method
        // too.
        v.agregarDia();
        QCOMPARE(v.filas().size(), 7);
        prueba::captura(v, s("fans-siete-dias.png"));
        // Identified by id because positions shift once a row is removed.
        const QUuid tercera = v.filas().at(2).id;
        QTest::mouseClick(filas().at(2)->findChild<QToolButton*>(s("quitar")), Qt::LeftButton);
        QCOMPARE(v.filas().size(), 6);
        for (const VistaFans::Fila& f : v.filas())
            QVERIFY(f.id != tercera);
        QTRY_COMPARE(filas().size(), 6);
        QVERIFY(boton("agregar")->isEnabled());
        QTest::mouseClick(boton("agregar"), Qt::LeftButton);
        // Six rows remain, so the new date is today plus 6. It repeats the day of the last row and
        // does not fill the gap of the removed one, which was today plus 2.
        QCOMPARE(ymd(v.filas().constLast().fecha), ymd(ahora().addDays(6)));
    }

    // The preview posts the rows as compact items and the note as typed; the send asks first, posts
    // the same with "confirmar", shows the answer and reloads the list.
    void previaYEnvio_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("mensaje");
        // The notice comes from the service's "message" when there is one; otherwise the sheet
        // uses its own text, one for success and one for refusal.
        QTest::newRow("enviado sin mensaje") << 200 << QByteArray() << s("Enviado.");
        QTest::newRow("enviado con mensaje") << 200 << QByteArray(R"({"message":"Listo: 12 correos en camino."})")
                                             << s("Listo: 12 correos en camino.");
        QTest::newRow("rechazado con mensaje") << 403 << QByteArray(R"({"message":"Ya usaste tu envío de la semana."})")
                                               << s("Ya usaste tu envío de la semana.");
        QTest::newRow("rechazado sin mensaje") << 500 << QByteArray() << s("No se pudo enviar.");
    }
    void previaYEnvio()
    {
        QFETCH(int, codigo);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, mensaje);
        VistaFans& v = abrir();
        QTest::mouseClick(boton("agregar"), Qt::LeftButton);
        auto* perfil = filas().at(1)->findChild<QComboBox*>(s("perfil"));
        perfil->setCurrentIndex(perfil->findData(s("yo")));
        // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
        // user, so the test emits it to stand for the click.
        Q_EMIT perfil->activated(perfil->currentIndex());
        // The "&" and the final space show that the note is encoded properly and sent without
        // trimming.
        QTest::keyClicks(m_v->findChild<QPlainTextEdit*>(s("nota")), s("Los espero: 2x1 & mas "));
        previaHecha();
        const PeticionRecibida previa = pedidas("fans/vista").constLast();
        // The first row is today at A; the second was added for tomorrow and switched to yo.
        const QString esperados = items({{"A", 0}, {"yo", 1}});
        QCOMPARE(previa.formulario,
                 (QList<QPair<QString, QString>>{{s("items"), esperados}, {s("nota"), s("Los espero: 2x1 & mas ")}}));
        QVERIFY(!esperados.contains(u' '));
        QVERIFY(visible("vistaPrevia"));
        QCOMPARE(texto("remitente"), s("De: DJ Luna <avisos@vireluna.example>"));
        QCOMPARE(texto("asunto"), s("Asunto: Esta semana toco en Bar Luna"));
        QCOMPARE(texto("texto"), s("Hola:\nEl viernes toco en Bar Luna.\n¡Los espero!"));
        // The sender holds an address between angle brackets, which rich text would take for a tag
        // and hide.
        QCOMPARE(m_v->findChild<QLabel*>(s("remitente"))->textFormat(), Qt::PlainText);
        QVERIFY(boton("enviar")->isEnabled());
        prueba::captura(v, s("fans-vista-previa.png"));

        QTest::mouseClick(boton("enviar"), Qt::LeftButton);
        QMessageBox* caja = confirmacion();
        QVERIFY(caja);
        QCOMPARE(caja->text(), s("¿Enviar el aviso a 12 fans?"));
        QCOMPARE(caja->informativeText(), s("Solo le llega a quien marcó que quiere tus avisos. Es tu envío de la semana."));
        // The click has just opened the question; nothing goes out until it is answered.
        QVERIFY(pedidas("fans/enviar").isEmpty());

        // An accepted send takes its body from envioFans, a refused one from the code and body set
        // for the route, where "{}" stands for a reply without a message.
        if (codigo == 200) {
            m_perfiles->envioFans = QJsonDocument::fromJson(cuerpo).object();
        } else {
            m_perfiles->codigoDe.insert(s("fans/enviar"), codigo);
            m_perfiles->cuerpoDe.insert(s("fans/enviar"), cuerpo.isEmpty() ? QByteArray("{}") : cuerpo);
        }
        // The reply is held so that the state during the send can be checked: the changed label
        // and the disabled button.
        m_perfiles->retenerNoches.insert(s("fans/enviar"));
        QTest::mouseClick(prueba::botonDe(caja, s("Enviar")), Qt::LeftButton);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QTRY_VERIFY(!confirmacion());
        QVERIFY(v.enviando());
        QCOMPARE(boton("enviar")->text(), s("Enviando…"));
        QVERIFY(!boton("enviar")->isEnabled());
        // The items and the note are byte for byte those of the preview, and "confirmar" is the
        // one field added.
        QCOMPARE(pedidas("fans/enviar").constFirst().formulario,
                 (QList<QPair<QString, QString>>{{s("items"), esperados}, {s("nota"), s("Los espero: 2x1 & mas ")},
                                                 {s("confirmar"), s("1")}}));
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(texto("mensaje"), mensaje);
        // One request from the opening and one from the reload, which follows a refused send as
        // well.
        QTRY_COMPARE(pedidas("fans").size(), 2);
        // An accepted send is expected to move the quota line from "0 de 1" to "1 de 1" through
        // the reloaded list.
        if (codigo == 200)
            QTRY_COMPARE(texto("cupo"), s("1 de 1 envío esta semana"));
        // The rows, the note and the preview stay.
        QCOMPARE(v.filas().size(), 2);
        QCOMPARE(v.nota(), s("Los espero: 2x1 & mas "));
        QVERIFY(v.vista().has_value());
        QCOMPARE(boton("enviar")->text(), s("Enviar…"));
        if (codigo == 200 && cuerpo.isEmpty())
            prueba::captura(v, s("fans-enviado.png"));
    }

    // A confirmation called off sends nothing; a preview without "fans" asks about 0 fans.
    void confirmacionCancelada()
    {
        // The list says 12 fans, yet the question must say 0, because its number comes from the
        // preview.
        m_perfiles->vistaFans = objetoFans(R"({"asunto":"Hola"})");
        abrir();
        previaHecha();
        QTest::mouseClick(boton("enviar"), Qt::LeftButton);
        QMessageBox* caja = confirmacion();
        QVERIFY(caja);
        QCOMPARE(caja->text(), s("¿Enviar el aviso a 0 fans?"));
        caja->reject();
        QTRY_VERIFY(!confirmacion());
        // The absence of a request cannot be waited for, so a stray one gets 50 ms to arrive
        // before the check.
        QTest::qWait(50);
        QVERIFY(pedidas("fans/enviar").isEmpty());
        QCOMPARE(m_v->mensaje(), QString());
    }

    // Any change of the rows or the note drops the preview: the send waits for a new one, which
    // carries the change.
    void cambioSueltaPrevia_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::newRow("nota") << s("nota");
        QTest::newRow("fecha") << s("fecha");
        QTest::newRow("perfil") << s("perfil");
        QTest::newRow("añadir") << s("añadir");
        QTest::newRow("quitar") << s("quitar");
    }
    void cambioSueltaPrevia()
    {
        QFETCH(QString, cambio);
        VistaFans& v = abrir();
        // A second row is added first, so that in the "quitar" case one row is left and a new
        // preview is still possible.
        QTest::mouseClick(boton("agregar"), Qt::LeftButton);
        previaHecha();
        QVERIFY(boton("enviar")->isEnabled());
        if (cambio == s("nota")) {
            QTest::keyClicks(m_v->findChild<QPlainTextEdit*>(s("nota")), s("!"));
        } else if (cambio == s("fecha")) {
            auto* dia = filas().constFirst()->findChild<QDateEdit*>(s("dia"));
            dia->setDate(dia->date().addDays(3));
        } else if (cambio == s("perfil")) {
            auto* perfil = filas().constFirst()->findChild<QComboBox*>(s("perfil"));
            perfil->setCurrentIndex(perfil->findData(s("B")));
            // Emitted by hand for the same reason as in previaYEnvio(): changing the index in code
            // does not count as a choice.
            Q_EMIT perfil->activated(perfil->currentIndex());
        } else if (cambio == s("añadir")) {
            QTest::mouseClick(boton("agregar"), Qt::LeftButton);
        } else {
            QTest::mouseClick(filas().constLast()->findChild<QToolButton*>(s("quitar")), Qt::LeftButton);
        }
        QVERIFY(!v.vista().has_value());
        QVERIFY(!visible("vistaPrevia"));
        QVERIFY(!boton("enviar")->isEnabled());
        // Bypasses the disabled button and the question, so it is the method itself that must
        // refuse without a preview.
        v.enviar();
        QTest::qWait(50);
        QVERIFY(pedidas("fans/enviar").isEmpty());
        previaHecha();
        QVERIFY(boton("enviar")->isEnabled());
        // The optional can be dereferenced because at least one row remains in all five cases.
        const QString ahoraItems = *VistaFans::itemsJSON(v.filas());
        QCOMPARE(pedidas("fans/vista").constLast().campo(s("items")), ahoraItems);
        // Called directly, it sends with no confirmation box; the question belongs to
        // preguntarEnvio().
        v.enviar();
        QTRY_COMPARE(pedidas("fans/enviar").size(), 1);
        QCOMPARE(pedidas("fans/enviar").constFirst().campo(s("items")), ahoraItems);
        QCOMPARE(pedidas("fans/enviar").constFirst().campo(s("nota")), v.nota());
    }

    // A preview answered after the note changed is of what will not be sent: it is not shown.
    void previaVieja()
    {
        VistaFans& v = abrir();
        m_perfiles->retenerNoches.insert(s("fans/vista"));
        QTest::mouseClick(boton("previa"), Qt::LeftButton);
        // The request is in the service's hands before the note changes, so it carries the old
        // note.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QTest::keyClicks(m_v->findChild<QPlainTextEdit*>(s("nota")), s("Hoy"));
        m_servicio.soltarRetenidas();
        // Free turns mean that the request is over; the short wait after it lets the sheet handle
        // the answer before the check that nothing is shown.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTest::qWait(50);
        QVERIFY(!v.vista().has_value());
        QVERIFY(!boton("enviar")->isEnabled());
    }

    // With no rows nothing is previewed or sent, never "[]".
    void sinFilas()
    {
        VistaFans& v = abrir();
        // A valid preview comes first, so that removing the row has something to drop; it is also
        // the one request counted below.
        previaHecha();
        QTest::mouseClick(filas().constFirst()->findChild<QToolButton*>(s("quitar")), Qt::LeftButton);
        QVERIFY(v.filas().isEmpty());
        QVERIFY(!boton("previa")->isEnabled());
        QVERIFY(!boton("enviar")->isEnabled());
        QCOMPARE(VistaFans::itemsJSON({}), std::nullopt);
        // The three entry points are called directly because the buttons are disabled: each must
        // do nothing with an empty list, and no box may open.
        v.previa();
        v.enviar();
        v.preguntarEnvio();
        QVERIFY(!confirmacion());
        QTest::qWait(50);
        QTRY_COMPARE(pedidas("fans/vista").size(), 1);
        QVERIFY(pedidas("fans/enviar").isEmpty());
        // Looks through the requests the service has recorded, whatever their route, for an empty
        // list sent as text.
        for (const PeticionRecibida& r : m_servicio.recibidas())
            QVERIFY(r.campo(s("items")) != s("[]"));
        QTRY_COMPARE(filas().size(), 0);
        prueba::captura(v, s("fans-sin-filas.png"));
    }

    // A preview refused: the service's message or the sheet's own; an earlier preview stays.
    void previaFallida_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("con mensaje") << QByteArray(R"({"message":"Ese venue no tiene noche ese día."})")
                                     << s("Ese venue no tiene noche ese día.");
        QTest::newRow("sin mensaje") << QByteArray("{}") << s("No se pudo armar.");
    }
    void previaFallida()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, mensaje);
        VistaFans& v = abrir();
        // A good preview is needed first to show that the refusal below does not take it away.
        previaHecha();
        m_perfiles->codigoDe.insert(s("fans/vista"), 400);
        m_perfiles->cuerpoDe.insert(s("fans/vista"), cuerpo);
        QTest::mouseClick(boton("previa"), Qt::LeftButton);
        QTRY_COMPARE(texto("mensaje"), mensaje);
        // Rows and note have not changed, so the earlier preview still describes what would be
        // sent and the send stays open.
        QVERIFY(v.vista().has_value());
        QVERIFY(boton("enviar")->isEnabled());
        // Both overrides are removed, or the next preview would be refused again.
        m_perfiles->codigoDe.remove(s("fans/vista"));
        m_perfiles->cuerpoDe.remove(s("fans/vista"));
        previaHecha();
        // A successful preview also clears the message left by the refused one.
        QTRY_COMPARE(texto("mensaje"), QString());
    }

    // The test mode and the missing address are said in orange; the address and "puede" block the
    // send even after a preview.
    void avisos_data()
    {
        QTest::addColumn<QJsonObject>("estado");
        QTest::addColumn<QString>("prueba");
        QTest::addColumn<bool>("sinDireccion");
        QTest::addColumn<bool>("envia");
        QTest::newRow("todo en orden") << objetoFans(R"({"fans":5,"puede":true,"direccion_ok":true})") << QString() << false
                                       << true;
        // An absent flag is not a false one: without "puede" and "direccion_ok" the send is
        // allowed.
        QTest::newRow("banderas ausentes no bloquean") << objetoFans(R"({"fans":5})") << QString() << false << true;
        // Without a test address the sentence keeps its gap, hence the two spaces after "solo a".
        QTest::newRow("modo prueba sin correo")
            << objetoFans(R"({"modo_prueba":true})") << s("Modo prueba: el correo va solo a  y no a tus fans.") << false << true;
        QTest::newRow("modo prueba con correo") << objetoFans(R"({"modo_prueba":1,"correo_prueba":"dj@luna.example"})")
                                                << s("Modo prueba: el correo va solo a dj@luna.example y no a tus fans.")
                                                << false << true;
        QTest::newRow("sin dirección") << objetoFans(R"({"direccion_ok":false})") << QString() << true << false;
        // Numbers count as flags, so 0 blocks like false, just as the 1 above turns the test mode
        // on.
        QTest::newRow("dirección 0") << objetoFans(R"({"direccion_ok":0})") << QString() << true << false;
        // Text is not read as a flag: "false" and "no" are treated as if the keys were absent, and
        // nothing is blocked.
        QTest::newRow("dirección en texto no cuenta") << objetoFans(R"({"direccion_ok":"false","puede":"no"})") << QString()
                                                      << false << true;
        // Blocks the send with no notice of its own, unlike the address.
        QTest::newRow("no puede") << objetoFans(R"({"puede":false})") << QString() << false << false;
    }
    void avisos()
    {
        QFETCH(QJsonObject, estado);
        // This local does not get in the way of prueba::captura() below, because a name before ::
        // is looked up among namespaces and types alone.
        QFETCH(QString, prueba);
        QFETCH(bool, sinDireccion);
        QFETCH(bool, envia);
        m_perfiles->fans = estado;
        VistaFans& v = abrir();
        QCOMPARE(texto("modoPrueba"), prueba);
        QCOMPARE(visible("sinDireccion"), sinDireccion);
        if (sinDireccion)
            QCOMPARE(texto("sinDireccion"),
                     s("Todavía no se puede enviar: a Vireluna le falta la dirección física al pie del correo."));
        // The preview works even where sending is blocked, so after it the flags are the one thing
        // that can keep the button off.
        previaHecha();
        QCOMPARE(boton("enviar")->isEnabled(), envia);
        QCOMPARE(v.puedeEnviar(), envia);
        // One row goes on to load a second reply into the open sheet, with test mode, no address
        // and a history together, so that a single picture shows them all.
        if (QTest::currentDataTag() == QByteArrayLiteral("modo prueba con correo")) {
            m_perfiles->fans = objetoFans(R"({"modo_prueba":true,"correo_prueba":"dj@luna.example","direccion_ok":false,
                "fans":40,"usados":1,"limite":2,"envios":[{"creado":"20 feb","enviados":1,"total":1,"abiertos":1,"entraron":0,"prueba":true}]})");
            v.cargar();
            QTRY_VERIFY(visible("sinDireccion"));
            prueba::captura(v, s("fans-avisos.png"));
        }
    }
};

// Creates the QApplication that widgets need and runs the private slots in the order they are
// declared.
QTEST_MAIN(TstVistaFans)
#include "tst_vistafans.moc"
