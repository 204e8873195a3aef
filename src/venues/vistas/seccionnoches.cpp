/*
 * Edits the nights of a venue profile, with one block of controls for each night: type, title,
 * recurrence, days or date, and hours. Controls write into the CopiaPerfil through cambiar, and
 * refrescar answers cambiado by rebuilding the blocks if the ids of the nights differ and then
 * filling each one with llenar. The recurrence decides which controls of a block are visible,
 * while the hidden ones are still kept up to date. Days are numbered from 0 for Sunday, but drawn
 * from Monday on.
 */
#include "venues/vistas/seccionnoches.h"

#include "app/idioma.h"
#include "ui/iconos.h"
#include "ui/soltar.h"
#include "venues/copiaperfil.h"
#include "venues/vistas/filasvenue.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The position is also the button id in the recurrence group and the index that llenar looks for,
// so the labels in nuevoBloque must keep this order: position 2 is "quincenal" and its button
// reads "Cada 2 semanas".
const char* const recurrencias[] = {"una", "semanal", "quincenal", "mensual"};

// The date a night's picker shows: its own, or today when it has none that reads.
QDate fechaVista(const NocheVenue& n)
{
    const std::optional<QDateTime> f = fechaDe(n.fecha);
    return f ? f->date() : QDate::currentDate();
}

void elegir(QComboBox& c, const QVariant& valor)
{
    // A value that is not among the items gives -1, which leaves the box with no selection instead
    // of a wrong one. No signal blocker is needed, since the handlers listen to activated, which
    // fires only for the user's own choice.
    const int i = c.findData(valor);
    if (c.currentIndex() != i)
        c.setCurrentIndex(i);
}

} // namespace

// Links positions on screen to day numbers: position 0 is day 1 and position 6 is day 0.
// nuevoBloque creates the day buttons in this order and llenar reads them back with it, so both
// must use the same list.
QList<int> SeccionNoches::orden()
{
    return {1, 2, 3, 4, 5, 6, 0};
}

QString SeccionNoches::nombreDia(int dia)
{
    switch (dia) {
    case 0: return L("domingo");
    case 1: return L("lunes");
    case 2: return L("martes");
    case 3: return L("miércoles");
    case 4: return L("jueves");
    case 5: return L("viernes");
    // Day 6 lands here, and so would any number outside 0 to 6.
    default: return L("sábado");
    }
}

SeccionNoches::SeccionNoches(CopiaPerfil& p, QWidget* parent) : QWidget(parent), m_p(p)
{
    // Indexed by day number, not by screen position. It has to be filled before the refrescar at
    // the end of the constructor, because nuevoBloque takes the texts of the day buttons from it.
    for (int d = 0; d < 7; ++d)
        m_letras << nombreDia(d).left(1).toUpper();

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(8);
    m_vacio = filasvenue::nota(
        L("Todavía no hay noches. Añade una: por ejemplo, jueves de karaoke o sábado noche de salsa."), this);
    raiz->addWidget(m_vacio);
    m_lista = new QVBoxLayout;
    m_lista->setSpacing(8);
    raiz->addLayout(m_lista);
    m_anadir = new QPushButton(iconos::icono("plus"), L("Añadir una noche"), this);
    auto* filaAnadir = new QHBoxLayout;
    filaAnadir->addWidget(m_anadir);
    filaAnadir->addStretch(1);
    raiz->addLayout(filaAnadir);
    raiz->addWidget(filasvenue::nota(L("En cada noche, la página del público pide lo que toca: karaoke, música o los "
                                       "dos. La de «una sola vez» se esconde sola cuando pasa."),
                                     this));

    connect(m_anadir, &QPushButton::clicked, this, [this] {
        NocheVenue n = NocheVenue::nueva();
        n.frecuencia = QStringLiteral("semanal");
        // The picker shows today for a night without a date, and accepting the day already shown
        // emits no change. Storing today from the start makes what is shown and what is stored
        // agree if the night later becomes one-off or fortnightly.
        if (n.fecha.isEmpty())
            n.fecha = ymd(QDateTime::currentDateTime());
        m_p.cambiar([&n](PerfilVenue& v) { v.noches.append(n); });
    });
    connect(&m_p, &CopiaPerfil::cambiado, this, &SeccionNoches::refrescar);
    refrescar();
}

SeccionNoches::~SeccionNoches() = default;

void SeccionNoches::refrescar()
{
    const QList<NocheVenue>& noches = m_p->noches;
    bool iguales = noches.size() == m_bloques.size();
    // Stops at the first id that differs, so a reordered list is rebuilt just like one that grew
    // or shrank.
    for (qsizetype i = 0; iguales && i < noches.size(); ++i)
        iguales = noches.at(i).id == m_bloques.at(i).id;
    if (!iguales)
        rehacer();
    // Runs after a rebuild as well: nuevoBloque creates and wires the controls but leaves the
    // night's values to llenar.
    for (qsizetype i = 0; i < m_bloques.size(); ++i)
        llenar(m_bloques[i], i);
    m_vacio->setVisible(noches.isEmpty());
}

// Replaces all the blocks, following the list's order. Widgets and references taken from bloque()
// before this call must not be used after it.
void SeccionNoches::rehacer()
{
    for (const Bloque& b : std::as_const(m_bloques))
        soltarWidget(b.raiz);
    m_bloques.clear();
    for (qsizetype i = 0; i < m_p->noches.size(); ++i) {
        m_bloques.append(nuevoBloque(i));
        m_lista->addWidget(m_bloques.last().raiz);
        m_bloques.last().raiz->show();
    }
}

// Each control edits the night at its place in the list: the blocks are made again whenever a night
// comes or goes, so the place is always that night's.
SeccionNoches::Bloque SeccionNoches::nuevoBloque(qsizetype i)
{
    Bloque b;
    b.id = m_p->noches.at(i).id;
    b.raiz = new QWidget(this);
    auto* col = new QVBoxLayout(b.raiz);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(6);
    auto editar = [this, i](auto f) {
        m_p.cambiar([&](PerfilVenue& v) {
            // Ignores an edit whose position no longer exists instead of indexing past the end of
            // the list.
            if (i < v.noches.size())
                f(v.noches[i]);
        });
    };

    auto* filaTipo = new QHBoxLayout;
    b.tipo = new QComboBox(b.raiz);
    b.tipo->addItem(L("🎤 Karaoke"), QStringLiteral("karaoke"));
    b.tipo->addItem(L("🎵 Entretenimiento/DJ"), QStringLiteral("dj"));
    b.tipo->addItem(L("Ambos"), QStringLiteral("ambos"));
    b.tipo->setFixedWidth(190);
    b.titulo = new QLineEdit(b.raiz);
    b.titulo->setAccessibleName(L("Título (opcional)"));
    b.titulo->setToolTip(L("Título (opcional)"));
    b.borrar = new QToolButton(b.raiz);
    b.borrar->setIcon(iconos::icono("trash"));
    b.borrar->setAutoRaise(true);
    filaTipo->addWidget(b.tipo);
    filaTipo->addWidget(b.titulo, 1);
    filaTipo->addWidget(b.borrar);
    col->addLayout(filaTipo);

    auto* filaRec = new QHBoxLayout;
    filaRec->setSpacing(0);
    auto* grupo = new QButtonGroup(b.raiz);
    const QStringList textos{L("Una sola vez"), L("Semanal"), L("Cada 2 semanas"), L("Mensual")};
    for (int k = 0; k < 4; ++k) {
        auto* r = new QToolButton(b.raiz);
        r->setText(textos.at(k));
        r->setCheckable(true);
        r->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The id k is what idClicked reports, and from there it picks the entry of recurrencias.
        grupo->addButton(r, k);
        filaRec->addWidget(r);
        b.recurrencias << r;
    }
    filaRec->addStretch(1);
    col->addLayout(filaRec);

    auto* filaDias = new QHBoxLayout;
    filaDias->setSpacing(8);
    b.el = new QLabel(L("El"), b.raiz);
    b.semana = new QComboBox(b.raiz);
    const QStringList ordinales{L("primer"), L("segundo"), L("tercer"), L("cuarto"), L("último")};
    for (int k = 0; k < 5; ++k)
        b.semana->addItem(ordinales.at(k), k + 1);
    b.dia = new QComboBox(b.raiz);
    for (int d : orden())
        b.dia->addItem(nombreDia(d), d);
    b.deCadaMes = filasvenue::nota(L("de cada mes"), b.raiz);
    b.deCadaMes->setWordWrap(false);
    filaDias->addWidget(b.el);
    filaDias->addWidget(b.semana);
    filaDias->addWidget(b.dia);
    filaDias->addWidget(b.deCadaMes);
    for (int d : orden()) {
        auto* t = new QToolButton(b.raiz);
        t->setText(m_letras.at(d));
        t->setCheckable(true);
        QFont f = t->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        t->setFont(f);
        filaDias->addWidget(t);
        b.dias << t;
        // clicked is not emitted by setChecked, so llenar can set these buttons without causing
        // writes.
        connect(t, &QToolButton::clicked, this, [editar, d](bool si) {
            editar([d, si](NocheVenue& n) {
                if (si) {
                    // Avoids storing a day twice. New days go at the end, so the stored order is
                    // that of the clicks: Tuesday added to a night with Thursday gives 4, 2.
                    if (!n.dias.contains(d))
                        n.dias.append(d);
                } else {
                    n.dias.removeAll(d);
                }
            });
        });
    }
    b.etiquetaFecha = new QLabel(b.raiz);
    b.fecha = new QDateEdit(b.raiz);
    filasvenue::fechaDelIdioma(*b.fecha);
    b.fecha->setCalendarPopup(true);
    filaDias->addWidget(b.etiquetaFecha);
    filaDias->addWidget(b.fecha);
    filaDias->addStretch(1);
    col->addLayout(filaDias);

    auto* filaHoras = new QHBoxLayout;
    b.desde = new QLineEdit(b.raiz);
    b.desde->setAccessibleName(L("Empieza"));
    b.desde->setPlaceholderText(L("8:00 pm"));
    b.desde->setFixedWidth(110);
    b.hasta = new QLineEdit(b.raiz);
    b.hasta->setAccessibleName(L("Termina"));
    b.hasta->setPlaceholderText(L("12:00 am"));
    b.hasta->setFixedWidth(110);
    b.texto = filasvenue::nota(QString(), b.raiz);
    b.texto->setWordWrap(false);
    filaHoras->addWidget(b.desde);
    filaHoras->addWidget(new QLabel(L("a"), b.raiz));
    filaHoras->addWidget(b.hasta);
    filaHoras->addWidget(b.texto, 1);
    col->addLayout(filaHoras);

    // The combo's pointer is copied into the handler, since b itself is a local that is gone when
    // the user chooses something.
    connect(b.tipo, &QComboBox::activated, this, [editar, c = b.tipo](int k) {
        const QString t = c->itemData(k).toString();
        editar([&t](NocheVenue& n) { n.tipo = t; });
    });
    connect(b.titulo, &QLineEdit::textEdited, this,
            [editar](const QString& t) { editar([&t](NocheVenue& n) { n.titulo = t; }); });
    connect(b.desde, &QLineEdit::textEdited, this,
            [editar](const QString& t) { editar([&t](NocheVenue& n) { n.desde = t; }); });
    connect(b.hasta, &QLineEdit::textEdited, this,
            [editar](const QString& t) { editar([&t](NocheVenue& n) { n.hasta = t; }); });
    // By id rather than position, so a click can only remove the night this block was made for.
    connect(b.borrar, &QToolButton::clicked, this, [this, id = b.id] {
        m_p.cambiar([&id](PerfilVenue& v) {
            v.noches.removeIf([&id](const NocheVenue& n) { return n.id == id; });
        });
    });
    connect(grupo, &QButtonGroup::idClicked, this, [editar](int k) {
        const QString f = QString::fromLatin1(recurrencias[k]);
        editar([&f](NocheVenue& n) { n.frecuencia = f; });
    });
    connect(b.semana, &QComboBox::activated, this, [editar, c = b.semana](int k) {
        const qint64 s = c->itemData(k).toLongLong();
        editar([s](NocheVenue& n) { n.semana = s; });
    });
    connect(b.dia, &QComboBox::activated, this, [editar, c = b.dia](int k) {
        const qint64 d = c->itemData(k).toLongLong();
        editar([d](NocheVenue& n) { n.dia = d; });
    });
    // Only a date the DJ picks is written: one that does not read stays as it is until then.
    connect(b.fecha, &QDateEdit::userDateChanged, this, [editar](QDate d) {
        // ymd is given a date and time, so the day is turned into its first moment, which
        // startOfDay finds even where the clocks skip midnight.
        const QString f = ymd(d.startOfDay());
        editar([&f](NocheVenue& n) { n.fecha = f; });
    });
    return b;
}

// Copies night i into its block without writing anything back. The block must already belong to
// that night, which refrescar ensures by comparing ids first.
void SeccionNoches::llenar(Bloque& b, qsizetype i)
{
    const NocheVenue& n = m_p->noches.at(i);
    elegir(*b.tipo, n.tipo);
    filasvenue::ponerTexto(*b.titulo, n.titulo);
    b.titulo->setPlaceholderText(n.tipo == QLatin1String("dj") ? L("Noche de salsa") : L("Karaoke"));

    // Stays at -1 for a text that is not in the table; "mensual" gives 3.
    int rec = -1;
    for (int k = 0; k < 4; ++k)
        if (n.frecuencia == QLatin1String(recurrencias[k]))
            rec = k;
    for (int k = 0; k < 4; ++k) {
        // An unknown recurrence checks none: the group lets go of its exclusivity for that.
        QButtonGroup* g = b.recurrencias.at(k)->group();
        // In an exclusive group Qt ignores unchecking the checked button. Going from 0 to 2 that
        // does no harm, because checking button 2 releases button 0; with rec at -1 nothing would
        // release it, so the old recurrence would stay lit.
        g->setExclusive(rec >= 0);
        b.recurrencias.at(k)->setChecked(k == rec);
    }

    // What each recurrence shows: "una" the date alone, "quincenal" the day buttons and a start
    // date, "mensual" the ordinal and the weekday. "semanal" and any unknown text fall through to
    // the day buttons alone.
    const bool una = n.frecuencia == QLatin1String("una");
    const bool mensual = n.frecuencia == QLatin1String("mensual");
    const bool quincenal = n.frecuencia == QLatin1String("quincenal");
    b.etiquetaFecha->setText(una ? L("Fecha") : L("desde"));
    b.etiquetaFecha->setVisible(una || quincenal);
    b.fecha->setVisible(una || quincenal);
    {
        // Setting the date emits userDateChanged, whose handler writes to the profile; unblocked,
        // a night with an unreadable date would have it replaced by today just by being drawn.
        const QSignalBlocker quieto(b.fecha);
        const QDate f = fechaVista(n);
        if (b.fecha->date() != f)
            b.fecha->setDate(f);
    }
    for (QWidget* w : {static_cast<QWidget*>(b.el), static_cast<QWidget*>(b.semana), static_cast<QWidget*>(b.dia),
                       static_cast<QWidget*>(b.deCadaMes)})
        w->setVisible(mensual);
    // Set even while hidden, so the right values are there when the night becomes monthly.
    elegir(*b.semana, n.semana);
    elegir(*b.dia, n.dia);
    const QList<int> dias = orden();
    for (int k = 0; k < 7; ++k) {
        b.dias.at(k)->setVisible(!una && !mensual);
        // Translates position to day number: a night with days 5 and 0 lights the buttons at
        // positions 4 and 6.
        b.dias.at(k)->setChecked(n.dias.contains(dias.at(k)));
    }

    filasvenue::ponerTexto(*b.desde, n.desde);
    filasvenue::ponerTexto(*b.hasta, n.hasta);
    b.texto->setText(n.texto);
    b.texto->setVisible(!n.texto.isEmpty());
}
