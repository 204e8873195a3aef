#pragma once

#include "base/vecino.h"

#include <QList>
#include <QMetaType>

#include <memory>
#include <utility>
#include <vector>

// The program context: the long-lived objects of one run, built in one explicit order (each part's
// instalar() builds its own and connects its neighbours) and destroyed in the reverse order. A
// model's shared() answers what the live context built; nothing is built on first touch.
class Programa
{
public:
    Programa();
    ~Programa();
    Programa(const Programa&) = delete;
    Programa& operator=(const Programa&) = delete;

    // The live context; nullptr when none exists.
    static Programa* actual();
    // Ends the work parked on the clock, on a process, on a request still unanswered or in a queue
    // for its turn, in rounds until none is left; nothing parks again until cerrarCitas(false). The
    // context does this as it ends; so does a process that ends without one.
    static void terminarPendientes();

    // Builds the one object of type T of this context.
    template <class T, class... Args>
    T& crear(Args&&... args)
    {
        if (Ranura<T>::objeto)
            yaExiste(QMetaType::fromType<T>().name());
        auto objeto = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *objeto;
        Ranura<T>::objeto = &ref;
        m_objetos.push_back(Objeto{std::shared_ptr<void>(std::move(objeto)), [] { Ranura<T>::objeto = nullptr; }});
        return ref;
    }

    // The object of type T of the live context; nullptr when it built none.
    template <class T>
    static T* buscar()
    {
        return Ranura<T>::objeto;
    }
    // The same, for code that cannot work without it: a missing object ends the program with a
    // message that names it (a test that forgot to build it, or a part installed out of order).
    template <class T>
    static T& de()
    {
        if (!Ranura<T>::objeto)
            falta(QMetaType::fromType<T>().name());
        return *Ranura<T>::objeto;
    }

    // The parts installed so far, in order. A part marks itself when its instalar() runs; the
    // wiring test then expects every neighbour it lends to be connected.
    void marcar(Parte parte);
    bool instalada(Parte parte) const { return m_partes.contains(parte); }
    const QList<Parte>& partes() const { return m_partes; }

private:
    template <class T>
    struct Ranura
    {
        static inline T* objeto = nullptr;
    };
    struct Objeto
    {
        std::shared_ptr<void> dueno;
        void (*olvidar)();
    };
    [[noreturn]] static void falta(const char* tipo);
    [[noreturn]] static void yaExiste(const char* tipo);

    std::vector<Objeto> m_objetos;
    QList<Parte> m_partes;
};
