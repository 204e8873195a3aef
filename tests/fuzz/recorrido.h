#pragma once

// What the fuzz entries hand to the readers of a reply: the document and every object and value
// inside it, depth first, up to a bound (a reader is given each of them, as a list or a nested
// field would reach it).
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <cstdint>
#include <cstdlib>

namespace fuzz {

struct Recorrido
{
    QJsonValue raiz;
    QList<QJsonObject> objetos;
    QList<QJsonArray> listas;
    QList<QJsonValue> valores;
};

inline Recorrido recorrer(const QByteArray& bytes, qsizetype tope = 400)
{
    Recorrido r;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    r.raiz = doc.isObject() ? QJsonValue(doc.object()) : doc.isArray() ? QJsonValue(doc.array()) : QJsonValue();
    QList<QJsonValue> pila{r.raiz};
    while (!pila.isEmpty() && r.valores.size() < tope) {
        const QJsonValue v = pila.takeLast();
        r.valores.append(v);
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            r.objetos.append(o);
            for (auto it = o.begin(); it != o.end(); ++it)
                pila.append(it.value());
        } else if (v.isArray()) {
            const QJsonArray a = v.toArray();
            r.listas.append(a);
            for (const QJsonValue& e : a)
                pila.append(e);
        }
    }
    return r;
}

// The entry's input: its first byte chooses the reader ('a' the first), the rest is what it reads.
struct Entrada
{
    int lector = 0;
    QByteArray bytes;
};

inline Entrada entrada(const uint8_t* datos, size_t tamano, int lectores)
{
    if (tamano == 0)
        return {};
    return {static_cast<int>((unsigned(datos[0]) - unsigned('a')) % unsigned(lectores)),
            QByteArray(reinterpret_cast<const char*>(datos) + 1, static_cast<qsizetype>(tamano - 1))};
}

// A rule a reader must keep, whatever arrived.
inline void exigir(bool cumple)
{
    if (!cumple)
        std::abort();
}

} // namespace fuzz
