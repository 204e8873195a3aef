/*
 * Drives the widget section that edits a venue profile's list of nights, with clicks and keys, and
 * checks both what it shows and what it writes. A test builds a profile with noche() and
 * conNoches(), gives it to a host, puts the section on the host's copy, then compares the
 * section's blocks with a.perfil(). The data numbers days from 0 for Sunday while the widgets
 * stand Monday first, so SeccionNoches::orden() links a widget's position to its day number. One
 * fake service lasts the whole run; the objects built on it are renewed for each test row. The
 * test of the visible marks must run last, because it restyles the whole application.
 */
#include "banco_venues.h"

#include "app/idioma.h"
#include "support/anfitrion_seccion.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/elegido.h"
#include "support/entorno.h"
#include "ui/apariencia.h"
#include "venues/vistas/seccionnoches.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The literals here hold accents and an emoji, so they are decoded as UTF-8.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// Sets just these four fields; the rest keep the defaults of NocheVenue. A test that needs a type,
// a month day or a week sets it on the returned value before the host gets it.
NocheVenue noche(const char* id, const char* frecuencia, QList<qint64> dias = {}, const char* fecha = "")
{
    NocheVenue n;
    n.id = s(id);
    n.frecuencia = s(frecuencia);
    n.dias = std::move(dias);
    n.fecha = s(fecha);
    return n;
}

// The id and name are fixed, so profiles from here differ only in their nights.
PerfilVenue conNoches(QList<NocheVenue> noches)
{
    PerfilVenue p;
    p.id = s("v7");
    p.nombre = s("Café Sol");
    p.noches = std::move(noches);
    return p;
}

// isVisibleTo() asks whether the widget would show if the host were shown. A widget hidden itself,
// or through a parent below the host, counts as hidden, whatever the state of the host's own
// window.
bool visible(const QWidget* w, const QWidget* anfitrion)
{
    return w->isVisibleTo(anfitrion);
}

// Clicks the toggle of day `d` (0 Sunday) of the block.
void tocarDia(const SeccionNoches::Bloque& b, int d)
{
    // orden() lists day numbers by position, so indexOf() turns a day into its toggle: Wednesday,
    // 3, is position 2 and Sunday, 0, is position 6.
    QTest::mouseClick(b.dias.at(SeccionNoches::orden().indexOf(d)), Qt::LeftButton);
}

} // namespace

// The nights section alone on a host's copy: the list's captions, a night's type and title, its
// recurrence and the days or date each shows, the day toggles, removal by id, the date that does
// not read, and what a save of the copy sends to the fake service.
class TstSeccionesNoches : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Held by pointer so that cleanup() can destroy them between rows while m_servicio lives on.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;

private Q_SLOTS:
    // Runs once before the first test; every later init() builds on this same running service.
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    // Qt Test calls this before each data row too, not just once per function, so no row inherits
    // the nights or recorded requests of the one before.
    void init() { QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b)); }
    void cleanup()
    {
        // A failed check returns from the test at once and skips any line that restores the
        // language, so it is put back here. This has to come before the resets, while m_b can
        // still be reached.
        if (m_b)
            m_b->k.b.nucleo.idioma.setCodigo(QStringLiteral("es"));
        // The resets go in the reverse order of the member declarations, m_b first.
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // The day letters come from the language's day names, Monday first.
    void letras_data()
    {
        QTest::addColumn<QString>("lengua");
        QTest::addColumn<QString>("letras");
        QTest::newRow("español") << s("es") << s("LMMJVSD");
        QTest::newRow("inglés") << s("en") << s("MTWTFSS");
    }
    void letras()
    {
        QFETCH(QString, lengua);
        // The language is chosen before the section is made, so the section is built under it.
        m_b->k.b.nucleo.idioma.setCodigo(lengua);
        AnfitrionSeccion a(conNoches({noche("n1", "semanal")}));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        QString vistas;
        for (QToolButton* t : sec.bloque(0).dias)
            vistas += t->text();
        QTEST(vistas, "letras");
        QString ordenadas;
        // letras() is indexed by day number, Sunday at 0, unlike the toggles, which are indexed by
        // position. Read through orden() it must give the same string: the last step takes index
        // 0, the D of domingo.
        for (int d : SeccionNoches::orden())
            ordenadas += sec.letras().at(d);
        QTEST(ordenadas, "letras");
    }

    // No nights: the caption, the add button and the closing note only.
    void sinNoches()
    {
        AnfitrionSeccion a(conNoches({}), s("Noches"));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        a.show();
        QVERIFY(visible(sec.vacio(), &a));
        QVERIFY(sec.vacio()->text().startsWith(s("Todavía no hay noches.")));
        QCOMPARE(sec.bloques(), 0);
        QVERIFY(visible(sec.botonAnadir(), &a));
        QCOMPARE(sec.botonAnadir()->text(), s("Añadir una noche"));
        prueba::captura(a, s("venues_noches_vacias.png"));
    }

    // "Añadir una noche": weekly, dated today, Friday of the first week, karaoke, no day on; the
    // caption goes.
    void anadir()
    {
        AnfitrionSeccion a(conNoches({}));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        a.show();
        // The click goes through the real button, so the checks below cover both the night written
        // to the copy and the block made for it.
        QTest::mouseClick(sec.botonAnadir(), Qt::LeftButton);
        QCOMPARE(a.perfil().noches.size(), 1);
        const NocheVenue& n = a.perfil().noches.constFirst();
        QCOMPARE(n.frecuencia, s("semanal"));
        QCOMPARE(n.fecha, ymd(QDateTime::currentDateTime()));
        QCOMPARE(n.dia, 5);
        QCOMPARE(n.semana, 1);
        QCOMPARE(n.tipo, s("karaoke"));
        QVERIFY(n.id.startsWith(QLatin1Char('n')));
        // The letter n and six more characters.
        QCOMPARE(n.id.size(), 7);
        QVERIFY(!visible(sec.vacio(), &a));
        QCOMPARE(sec.bloques(), 1);
        const SeccionNoches::Bloque& b = sec.bloque(0);
        QCOMPARE(b.tipo->currentText(), s("🎤 Karaoke"));
        QCOMPARE(b.titulo->placeholderText(), s("Karaoke"));
        // The recurrence buttons stand as once, weekly, every two weeks, monthly, so position 1 is
        // weekly.
        QVERIFY(b.recurrencias.at(1)->isChecked());
        for (QToolButton* t : b.dias) {
            QVERIFY(visible(t, &a));
            QVERIFY(!t->isChecked());
        }
        QVERIFY(!visible(b.fecha, &a));
        QCOMPARE(b.desde->placeholderText(), s("8:00 pm"));
        QCOMPARE(b.hasta->placeholderText(), s("12:00 am"));
        // A second one gets another id.
        QTest::mouseClick(sec.botonAnadir(), Qt::LeftButton);
        QCOMPARE(a.perfil().noches.size(), 2);
        QVERIFY(a.perfil().noches.at(0).id != a.perfil().noches.at(1).id);
    }

    // The title's prompt follows the type.
    void tipo_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("dj") << 1 << s("dj") << s("Noche de salsa");
        QTest::newRow("ambos") << 2 << s("ambos") << s("Karaoke");
        QTest::newRow("karaoke") << 0 << s("karaoke") << s("Karaoke");
    }
    void tipo()
    {
        QFETCH(int, indice);
        NocheVenue n = noche("n1", "semanal");
        // The night starts with another type than the one picked: row 0 picks karaoke from dj, the
        // others leave karaoke. Otherwise a pick that wrote nothing could pass.
        n.tipo = s(indice == 0 ? "dj" : "karaoke");
        AnfitrionSeccion a(conNoches({n}));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        const SeccionNoches::Bloque& b = sec.bloque(0);
        b.tipo->setCurrentIndex(indice);
        // Qt emits activated() only for a choice made by the user. setCurrentIndex() alone would
        // move the combo without it, so the test emits it by hand.
        Q_EMIT b.tipo->activated(indice);
        QTEST(a.perfil().noches.at(0).tipo, "valor");
        QTEST(b.titulo->placeholderText(), "prompt");
        // The typed text must reach the copy as it stands: "9 pm" stays "9 pm" and is not
        // rewritten in the form of the "8:00 pm" prompt.
        QTest::keyClicks(b.titulo, s("Salsa"));
        QTest::keyClicks(b.desde, s("9 pm"));
        QTest::keyClicks(b.hasta, s("2:00 am"));
        QCOMPARE(a.perfil().noches.at(0).titulo, s("Salsa"));
        QCOMPARE(a.perfil().noches.at(0).desde, s("9 pm"));
        QCOMPARE(a.perfil().noches.at(0).hasta, s("2:00 am"));
    }

    // What the days row holds for each recurrence.
    void filaDias_data()
    {
        QTest::addColumn<QString>("frecuencia");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<bool>("mensual");
        QTest::addColumn<bool>("dias");
        // The date serves two recurrences under different captions, "Fecha" for a single night and
        // "desde" for every two weeks. Monthly shows neither date nor toggles. An unknown value
        // such as "anual" gets the weekly row.
        QTest::newRow("una") << s("una") << true << s("Fecha") << false << false;
        QTest::newRow("semanal") << s("semanal") << false << QString() << false << true;
        QTest::newRow("quincenal") << s("quincenal") << true << s("desde") << false << true;
        QTest::newRow("mensual") << s("mensual") << false << QString() << true << false;
        QTest::newRow("desconocida") << s("anual") << false << QString() << false << true;
    }
    void filaDias()
    {
        QFETCH(QString, frecuencia);
        QFETCH(bool, fecha);
        QFETCH(bool, mensual);
        QFETCH(bool, dias);
        // Days, date, week and month day are filled in for every row, so a widget that stays
        // hidden does so because of the recurrence and not for lack of data.
        NocheVenue n = noche("n1", "", {3}, "2026-03-14");
        n.frecuencia = frecuencia;
        n.dia = 6;
        n.semana = 5;
        n.texto = s("Sábados de salsa");
        AnfitrionSeccion a(conNoches({n}), s("Noches"));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        a.show();
        const SeccionNoches::Bloque& b = sec.bloque(0);
        QCOMPARE(visible(b.fecha, &a), fecha);
        QCOMPARE(visible(b.etiquetaFecha, &a), fecha);
        if (fecha) {
            QTEST(b.etiquetaFecha->text(), "etiqueta");
            QCOMPARE(b.fecha->date(), QDate(2026, 3, 14));
        }
        QCOMPARE(visible(b.el, &a), mensual);
        QCOMPARE(visible(b.semana, &a), mensual);
        QCOMPARE(visible(b.dia, &a), mensual);
        QCOMPARE(visible(b.deCadaMes, &a), mensual);
        // Together the texts read "El último sábado de cada mes": week 5 shows as "último" and day
        // 6 as "sábado". The day list starts on Monday, so day 0 sits at its end.
        if (mensual) {
            QCOMPARE(b.el->text(), s("El"));
            QCOMPARE(b.semana->currentText(), s("último"));
            QCOMPARE(b.dia->currentText(), s("sábado"));
            QCOMPARE(b.deCadaMes->text(), s("de cada mes"));
            QCOMPARE(b.dia->itemText(0), s("lunes"));
            QCOMPARE(b.dia->itemText(6), s("domingo"));
        }
        for (int k = 0; k < 7; ++k) {
            QCOMPARE(visible(b.dias.at(k), &a), dias);
            // The marks are checked even where the toggles are hidden: only Wednesday, position 2,
            // is on, so the stored days are loaded under every recurrence.
            QCOMPARE(b.dias.at(k)->isChecked(), SeccionNoches::orden().at(k) == 3);
        }
        int marcadas = 0;
        for (QAbstractButton* r : b.recurrencias)
            marcadas += r->isChecked();
        // An unknown recurrence leaves all the buttons off, though its row looks weekly; no choice
        // is claimed that the data does not hold.
        QCOMPARE(marcadas, frecuencia == s("anual") ? 0 : 1);
        QVERIFY(visible(b.texto, &a));
        QCOMPARE(b.texto->text(), s("Sábados de salsa"));
        prueba::captura(a, s("venues_noches_") + frecuencia + s(".png"));
    }

    // Toggling appends in the order of the clicks; switching off removes every copy.
    void toggles_data()
    {
        QTest::addColumn<QList<qint64>>("antes");
        QTest::addColumn<QList<int>>("clics");
        QTest::addColumn<QList<qint64>>("despues");
        QTest::newRow("miércoles y lunes") << QList<qint64>{} << QList<int>{3, 1} << QList<qint64>{3, 1};
        QTest::newRow("viernes y lunes") << QList<qint64>{5} << QList<int>{1} << QList<qint64>{5, 1};
        QTest::newRow("y viernes fuera") << QList<qint64>{5} << QList<int>{1, 5} << QList<qint64>{1};
        // The stored list may hold a day twice. One click on Sunday turns {0, 2, 0} into {2};
        // taking out just the first copy would leave Sunday in the data with its toggle off.
        QTest::newRow("copias fuera") << QList<qint64>{0, 2, 0} << QList<int>{0} << QList<qint64>{2};
        QTest::newRow("quincenal") << QList<qint64>{6} << QList<int>{0, 6} << QList<qint64>{0};
        // The first click gives {5, 6, 2}, the second takes the 2 out again and leaves the order
        // of the others alone.
        QTest::newRow("un martes de más, y fuera") << QList<qint64>{5, 6} << QList<int>{2, 2} << QList<qint64>{5, 6};
        QTest::newRow("un martes de más") << QList<qint64>{5, 6} << QList<int>{2} << QList<qint64>{5, 6, 2};
    }
    void toggles()
    {
        QFETCH(QList<qint64>, antes);
        QFETCH(QList<int>, clics);
        // Comparing with a QByteArray compares the text of the row's tag; two plain char pointers
        // would compare addresses.
        NocheVenue n = noche("n1", QTest::currentDataTag() == QByteArray("quincenal") ? "quincenal" : "semanal", antes);
        // A neighbour with its own day stands first, so a toggle that wrote to the wrong night
        // would show in the last check.
        AnfitrionSeccion a(conNoches({noche("n0", "semanal", {4}), n}));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        a.show();
        for (int d : clics) {
            // The block is asked for again at each click instead of being kept in a reference
            // across clicks.
            tocarDia(sec.bloque(1), d);
            // What shows chosen is what is sent, after every click.
            const QList<qint64>& dias = a.perfil().noches.at(1).dias;
            for (int k = 0; k < 7; ++k)
                QCOMPARE(sec.bloque(1).dias.at(k)->isChecked(), dias.contains(SeccionNoches::orden().at(k)));
        }
        QTEST(a.perfil().noches.at(1).dias, "despues");
        QCOMPARE(a.perfil().noches.at(0).dias, QList<qint64>{4});
    }

    // Switching the recurrence changes only it: the days come back, the date stays.
    void cambiarRecurrencia()
    {
        NocheVenue n = noche("n1", "semanal", {3, 1}, "2026-02-01");
        n.dia = 2;
        n.semana = 3;
        AnfitrionSeccion a(conNoches({n}));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        a.show();
        // Starts from weekly, so each of the four clicks is a real change, and ends on weekly
        // again. Every button is used once.
        for (int k : {3, 0, 2, 1}) {
            QTest::mouseClick(sec.bloque(0).recurrencias.at(k), Qt::LeftButton);
            const NocheVenue& m = a.perfil().noches.at(0);
            QCOMPARE(m.frecuencia, s(std::array{"una", "semanal", "quincenal", "mensual"}[k]));
            // The expected night is the starting one with only the recurrence replaced, so
            // comparing whole values catches a change in any compared field, such as cleared days
            // or a rewritten date.
            NocheVenue igual = n;
            igual.frecuencia = m.frecuencia;
            QCOMPARE(m, igual);
        }
        // Positions 0 and 2 are Monday and Wednesday, the stored days 1 and 3.
        QVERIFY(sec.bloque(0).dias.at(0)->isChecked());
        QVERIFY(sec.bloque(0).dias.at(2)->isChecked());
        QCOMPARE(sec.bloque(0).fecha->date(), QDate(2026, 2, 1));
        // The caption was last set by the click on every two weeks. Going back to weekly hides it
        // but leaves its text.
        QCOMPARE(sec.bloque(0).etiquetaFecha->text(), s("desde"));
    }

    // A date that does not read shows today and is written only when the DJ picks one.
    void fechaIlegible_data()
    {
        QTest::addColumn<QString>("fecha");
        QTest::newRow("vacía") << QString();
        QTest::newRow("texto") << s("el viernes");
    }
    void fechaIlegible()
    {
        QFETCH(QString, fecha);
        NocheVenue n = noche("n1", "una");
        n.fecha = fecha;
        AnfitrionSeccion a(conNoches({n}));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        a.show();
        const SeccionNoches::Bloque& b = sec.bloque(0);
        QCOMPARE(b.fecha->date(), QDate::currentDate());
        // Editing another field writes to the copy while the date field shows today. The
        // unreadable text must survive that, or a change of title would quietly give the night a
        // date.
        QTest::keyClicks(b.titulo, s("x"));
        QCOMPARE(a.perfil().noches.at(0).fecha, fecha);
        b.fecha->setFocus();
        // The arrow key steps the current section of the field, so the day is selected first.
        b.fecha->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClick(b.fecha, Qt::Key_Up);
        QCOMPARE(a.perfil().noches.at(0).fecha, ymd(QDate::currentDate().addDays(1).startOfDay()));
    }

    // The date moves by the keys from every day of the week, in both languages: the arrow steps a
    // day and typed digits set the day (a weekday in the field's text stopped both in Qt's parser).
    void fechaConTeclas_data()
    {
        QTest::addColumn<QString>("lengua");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("siguiente");
        for (const char* lengua : {"es", "en"}) {
            // Seven dates in a row cover each weekday, from Sunday 13 to Saturday 19. In
            // mid-December the step up stays within the month, 19 to 20.
            for (int d = 13; d <= 19; ++d) {
                const QDate dia(2026, 12, d);
                QTest::addRow("%s %s", lengua, qPrintable(dia.toString(Qt::ISODate)))
                    << s(lengua) << dia.toString(Qt::ISODate) << dia.addDays(1).toString(Qt::ISODate);
            }
        }
    }
    void fechaConTeclas()
    {
        QFETCH(QString, lengua);
        QFETCH(QString, fecha);
        QFETCH(QString, siguiente);
        m_b->k.b.nucleo.idioma.setCodigo(lengua);
        AnfitrionSeccion a(conNoches({noche("n1", "una", {}, qPrintable(fecha))}));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        a.show();
        QDateEdit* f = sec.bloque(0).fecha;
        QCOMPARE(f->date(), QDate::fromString(fecha, Qt::ISODate));
        f->setFocus();
        f->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClick(f, Qt::Key_Up);
        // Only the first ten characters, the yyyy-MM-dd part, are compared, so anything stored
        // after the date plays no role.
        QCOMPARE(a.perfil().noches.at(0).fecha.left(10), siguiente);
        // Selected again so that the typed digits replace the day as a whole; every row then ends
        // on the 25th, whatever day it began with.
        f->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(f, s("25"));
        QCOMPARE(a.perfil().noches.at(0).fecha.left(10), s("2026-12-25"));
        m_b->k.b.nucleo.idioma.setCodigo(s("es"));
    }

    // The monthly pickers write the week and the day.
    void mensual()
    {
        AnfitrionSeccion a(conNoches({noche("n1", "mensual")}));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        const SeccionNoches::Bloque& b = sec.bloque(0);
        b.semana->setCurrentIndex(3);
        // As with the type, the signal of a user's choice is emitted by hand after moving the
        // combo.
        Q_EMIT b.semana->activated(3);
        b.dia->setCurrentIndex(6);
        Q_EMIT b.dia->activated(6);
        // The combos hold positions and the copy holds values: position 3 is the fourth week,
        // stored as 4, and position 6 of the Monday-first list is Sunday, stored as 0.
        QCOMPARE(a.perfil().noches.at(0).semana, 4);
        QCOMPARE(a.perfil().noches.at(0).dia, 0);
    }

    // The trash removes every night with that id, the others stay in order.
    void borrar()
    {
        AnfitrionSeccion a(conNoches({noche("n1", "semanal"), noche("n2", "una"), noche("n1", "mensual")}));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        a.show();
        QCOMPARE(sec.bloques(), 3);
        const int antes = a.cambios;
        // The trash of the third block is clicked, and the first block shares its id "n1". Both go
        // and "n2" stays.
        QTest::mouseClick(sec.bloque(2).borrar, Qt::LeftButton);
        // Two nights leave but the host hears of one change.
        QCOMPARE(a.cambios, antes + 1);
        QCOMPARE(a.perfil().noches.size(), 1);
        QCOMPARE(a.perfil().noches.at(0).id, s("n2"));
        QCOMPARE(sec.bloques(), 1);
        QCOMPARE(sec.bloque(0).id, s("n2"));
        QVERIFY(!visible(sec.vacio(), &a));
    }

    // A weekly night toggled Wednesday then Monday, saved from the copy: the service sees both in
    // that order.
    void guardado()
    {
        AnfitrionSeccion a(conNoches({}));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        a.show();
        QTest::mouseClick(sec.botonAnadir(), Qt::LeftButton);
        tocarDia(sec.bloque(0), 3);
        tocarDia(sec.bloque(0), 1);
        const auto r = prueba::terminar(m_b->venues.guardar(a.perfil().id, a.perfil().datos(), a.perfil().config));
        QVERIFY(r);
        // The result is checked before this line because constLast() needs a list that is not
        // empty.
        const PeticionRecibida p = m_perfiles->acciones(s("guardar")).constLast();
        // The field "datos" travels as JSON text inside the request, so it is parsed again to see
        // what the service really got.
        const QJsonObject datos = QJsonDocument::fromJson(p.campo(s("datos")).toUtf8()).object();
        const QJsonObject n = datos.value(s("noches")).toArray().at(0).toObject();
        QCOMPARE(n.value(s("dias")).toArray(), (QJsonArray{3, 1}));
        QCOMPARE(n.value(s("frecuencia")).toString(), s("semanal"));
    }

    // A weekly night on Friday and Saturday shows "Semanal", Friday and Saturday chosen; a click on
    // another recurrence or day shows at once (a stray Tuesday once went out unseen). Last of the
    // file: it puts the program's own look on the whole test program.
    void elegidosSeVen_data()
    {
        QTest::addColumn<int>("recurrencia");  // below 0: the day `dia`
        QTest::addColumn<int>("dia");
        // Each row uses one column and leaves the other at -1.
        QTest::newRow("Una sola vez") << 0 << -1;
        QTest::newRow("Mensual") << 3 << -1;
        QTest::newRow("martes") << -1 << 2;
        QTest::newRow("domingo") << -1 << 0;
    }
    void elegidosSeVen()
    {
        QFETCH(int, recurrencia);
        QFETCH(int, dia);
        // Applied before the host is built, so the colours measured below are those of the
        // program's look.
        aplicarAparienciaOscura(*qApp);
        AnfitrionSeccion a(conNoches({noche("n1", "semanal", {5, 6})}), s("Noches"));
        auto& sec = a.poner(new SeccionNoches(a.copia));
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        const SeccionNoches::Bloque& b = sec.bloque(0);
        const auto boton = [&b](int d) { return b.dias.at(SeccionNoches::orden().indexOf(d)); };
        // Gives the average colour of the button as drawn, so the test judges what can be seen and
        // not just isChecked().
        const auto mirada = [](QAbstractButton* x) { return prueba::colorMedio(x->grab().toImage()); };
        QVERIFY(boton(5)->isChecked() && boton(6)->isChecked() && !boton(4)->isChecked());
        // Friday, chosen, is measured against Thursday, not chosen: the two must differ by at
        // least the set distance. The recurrence buttons get the same test, weekly against every
        // two weeks.
        QVERIFY(prueba::distancia(mirada(boton(5)), mirada(boton(4))) >= prueba::kDistanciaElegido);
        QVERIFY(b.recurrencias.at(1)->isChecked());
        QVERIFY(prueba::distancia(mirada(b.recurrencias.at(1)), mirada(b.recurrencias.at(2))) >= prueba::kDistanciaElegido);
        QAbstractButton* tocado = recurrencia >= 0 ? b.recurrencias.at(recurrencia) : boton(dia);
        // The second argument is true for a day, which can be switched off by another click, and
        // false for a recurrence, which stays chosen. The answer is a text that is empty when
        // nothing is wrong, so a failure prints it.
        const QString falta = prueba::marcaQueSeVe(*tocado, recurrencia < 0);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        if (recurrencia >= 0) {
            // Choosing another recurrence must also release weekly, so only one stays marked.
            QVERIFY(!b.recurrencias.at(1)->isChecked());
            QCOMPARE(a.perfil().noches.at(0).frecuencia, s(recurrencia == 0 ? "una" : "mensual"));
        } else {
            // Marked and unmarked again: the night is back to its two days.
            QCOMPARE(a.perfil().noches.at(0).dias, (QList<qint64>{5, 6}));
        }
        // The row's tag goes into the file name with its spaces replaced: "Una sola vez" gives
        // venues_noches_elegidos_Una_sola_vez.png.
        prueba::captura(a, s("venues_noches_elegidos_") + QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_') + s(".png"));
    }
};

// Supplies main(), which creates the application object that widgets need and runs the slots in
// the order they are declared. The include below brings in the meta-object code, needed here
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstSeccionesNoches)
#include "tst_seccionesnoches.moc"
