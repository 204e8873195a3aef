/*
 * Edits the profile's list of events, with one block of widgets for each event. User edits go into
 * the CopiaPerfil through cambiar, and cambiado leads to refrescar, which compares the ids of the
 * events with those of the blocks. When they match in number and order it only updates the
 * existing widgets; otherwise rehacer builds the blocks anew. The handlers of a block remember its
 * position in the list, so that comparison has to come before anything is filled in.
 */
#include "venues/vistas/seccioneventos.h"

#include "app/idioma.h"
#include "ui/iconos.h"
#include "ui/soltar.h"
#include "venues/copiaperfil.h"
#include "venues/vistas/filasvenue.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

SeccionEventos::SeccionEventos(CopiaPerfil& p, QWidget* parent) : QWidget(parent), m_p(p)
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(8);
    m_lista = new QVBoxLayout;
    m_lista->setSpacing(8);
    raiz->addLayout(m_lista);
    m_anadir = new QPushButton(iconos::icono("plus"), L("Añadir evento"), this);
    auto* filaAnadir = new QHBoxLayout;
    filaAnadir->addWidget(m_anadir);
    filaAnadir->addStretch(1);
    raiz->addLayout(filaAnadir);
    raiz->addWidget(filasvenue::nota(L("Salen en la página del público con «Recuérdamelo» (lo añade al calendario "
                                       "del teléfono). Las noches del venue también salen solas."),
                                     this));

    connect(m_anadir, &QPushButton::clicked, this,
            [this] { m_p.cambiar([](PerfilVenue& v) { v.eventos.append(EventoVenue::nuevo()); }); });
    connect(&m_p, &CopiaPerfil::cambiado, this, &SeccionEventos::refrescar);
    refrescar();
}

SeccionEventos::~SeccionEventos() = default;

void SeccionEventos::refrescar()
{
    const QList<EventoVenue>& lista = m_p->eventos;
    // Order counts as well as number: with events a, b and blocks b, a the sizes agree but the
    // first ids differ, so the blocks are rebuilt. Past this point block i and event i are the
    // same event, which the loop below relies on when it indexes both.
    bool iguales = lista.size() == m_bloques.size();
    for (qsizetype i = 0; iguales && i < lista.size(); ++i)
        iguales = lista.at(i).id == m_bloques.at(i).id;
    if (!iguales)
        rehacer();
    for (qsizetype i = 0; i < m_bloques.size(); ++i) {
        const EventoVenue& e = lista.at(i);
        Bloque& b = m_bloques[i];
        {
            // A date that came unread shows today; it is written only when the DJ picks one.
            const QDate d = e.fechaLeida ? QDate::currentDate() : e.fecha.date();
            // QDateEdit emits userDateChanged for setDate too; without the blocker, showing today
            // for an unread date would store today in the event.
            const QSignalBlocker quieto(b.fecha);
            if (b.fecha->date() != d)
                b.fecha->setDate(d);
        }
        filasvenue::ponerTexto(*b.hora, e.hora);
        filasvenue::ponerTexto(*b.titulo, e.titulo);
        filasvenue::ponerTexto(*b.desc, e.desc);
    }
    // The click handler appends without counting, so this is where the section stops at maximo:
    // with 11 events the button still works, with 12 it is off. A longer list that arrives from
    // elsewhere is still shown whole.
    m_anadir->setEnabled(lista.size() < maximo);
}

// Drops every block and makes one per event, in list order. References obtained earlier from
// bloque() are no longer valid afterwards, and a field being typed in loses its focus, so
// refrescar calls this only when the ids differ.
void SeccionEventos::rehacer()
{
    for (const Bloque& b : std::as_const(m_bloques))
        soltarWidget(b.raiz);
    m_bloques.clear();
    for (qsizetype i = 0; i < m_p->eventos.size(); ++i) {
        m_bloques.append(nuevoBloque(i));
        m_lista->addWidget(m_bloques.last().raiz);
        // A child added to a parent that is already on screen stays hidden until it is shown
        // explicitly.
        m_bloques.last().raiz->show();
    }
}

SeccionEventos::Bloque SeccionEventos::nuevoBloque(qsizetype i)
{
    Bloque b;
    b.id = m_p->eventos.at(i).id;
    b.raiz = new QWidget(this);
    auto* col = new QVBoxLayout(b.raiz);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* fila = new QHBoxLayout;
    b.fecha = new QDateEdit(b.raiz);
    filasvenue::fechaDelIdioma(*b.fecha);
    b.fecha->setCalendarPopup(true);
    b.hora = new QLineEdit(b.raiz);
    b.hora->setAccessibleName(L("Hora"));
    b.hora->setPlaceholderText(L("9:00 pm"));
    b.hora->setFixedWidth(90);
    b.titulo = new QLineEdit(b.raiz);
    b.titulo->setAccessibleName(L("Título"));
    b.titulo->setPlaceholderText(L("Viernes: noche de salsa"));
    b.borrar = new QToolButton(b.raiz);
    b.borrar->setIcon(iconos::icono("trash"));
    b.borrar->setAutoRaise(true);
    fila->addWidget(b.fecha, 0, Qt::AlignVCenter);
    fila->addWidget(b.hora, 0, Qt::AlignVCenter);
    fila->addWidget(b.titulo, 1, Qt::AlignVCenter);
    fila->addWidget(b.borrar, 0, Qt::AlignVCenter);
    col->addLayout(fila);
    b.desc = new QLineEdit(b.raiz);
    b.desc->setAccessibleName(L("Descripción corta (opcional)"));
    b.desc->setToolTip(L("Descripción corta (opcional)"));
    col->addWidget(b.desc);

    // Shared path for the edits of this block: it applies g to the event at position i inside
    // cambiar. The position stays right because a change in ids rebuilds the blocks; the bounds
    // check drops an edit that arrives when the list has become shorter.
    auto editar = [this, i](auto g) {
        m_p.cambiar([&](PerfilVenue& v) {
            if (i < v.eventos.size())
                g(v.eventos[i]);
        });
    };
    // textEdited fires for typing but not for setText, so filling the field from code does not
    // come back as an edit.
    connect(b.hora, &QLineEdit::textEdited, this,
            [editar](const QString& t) { editar([&t](EventoVenue& e) { e.hora = t; }); });
    connect(b.titulo, &QLineEdit::textEdited, this,
            [editar](const QString& t) { editar([&t](EventoVenue& e) { e.titulo = t; }); });
    connect(b.desc, &QLineEdit::textEdited, this,
            [editar](const QString& t) { editar([&t](EventoVenue& e) { e.desc = t; }); });
    // Only the day changes: the time of the moment stays as it was.
    connect(b.fecha, &QDateEdit::userDateChanged, this, [editar](QDate d) {
        // An event on the 7th at 21:30 moved to the 14th ends up on the 14th at 21:30.
        editar([d](EventoVenue& e) { e.setFecha(QDateTime(d, e.fecha.time())); });
    });
    // Removal goes by id, not by position, and the id is copied into the handler because b is a
    // local that ends with this method. Events sharing that id would all go.
    connect(b.borrar, &QToolButton::clicked, this, [this, id = b.id] {
        m_p.cambiar([&id](PerfilVenue& v) { v.eventos.removeIf([&id](const EventoVenue& e) { return e.id == id; }); });
    });
    return b;
}
