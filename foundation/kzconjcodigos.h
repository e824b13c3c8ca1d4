#pragma once
// Sets of small codes and their text form ("1,2,5-9"), the form that users type, settings and
// columns store, and SQL IN conditions list.

#include <QString>

#include <array>
#include <initializer_list>
#include <span>

// Codes 0 to 2047; bit n is bit n mod 8 of byte n div 8.
struct TConjCodigos
{
    std::array<quint8, 256> bits {};
    bool operator==(const TConjCodigos &) const = default;
};

// A set of the codes 0 to 255 (the byte sets of the system: voucher types, states, letters...).
// Same bit layout as TConjCodigos, 32 bytes. Codes outside 0..255 are ignored.
class SetOfByte
{
public:
    constexpr SetOfByte() = default;
    constexpr SetOfByte(std::initializer_list<int> codigos)
    {
        for (int c : codigos)
            incluir(c);
    }

    constexpr bool contiene(int codigo) const
    {
        return codigo >= 0 && codigo <= 255 && (m_bits[codigo >> 3] >> (codigo & 7)) & 1;
    }
    constexpr void incluir(int codigo)
    {
        if (codigo >= 0 && codigo <= 255)
            m_bits[codigo >> 3] |= quint8(1u << (codigo & 7));
    }
    constexpr void excluir(int codigo)
    {
        if (codigo >= 0 && codigo <= 255)
            m_bits[codigo >> 3] &= quint8(~(1u << (codigo & 7)));
    }
    constexpr void limpiar() { m_bits = {}; }
    constexpr bool vacio() const
    {
        for (quint8 b : m_bits) {
            if (b)
                return false;
        }
        return true;
    }
    constexpr const std::array<quint8, 32> &bytes() const { return m_bits; }

    constexpr SetOfByte operator+(const SetOfByte &o) const // union
    {
        SetOfByte r;
        for (size_t i = 0; i < m_bits.size(); ++i)
            r.m_bits[i] = m_bits[i] | o.m_bits[i];
        return r;
    }
    constexpr SetOfByte operator*(const SetOfByte &o) const // intersection
    {
        SetOfByte r;
        for (size_t i = 0; i < m_bits.size(); ++i)
            r.m_bits[i] = m_bits[i] & o.m_bits[i];
        return r;
    }
    constexpr SetOfByte operator-(const SetOfByte &o) const // difference
    {
        SetOfByte r;
        for (size_t i = 0; i < m_bits.size(); ++i)
            r.m_bits[i] = quint8(m_bits[i] & ~o.m_bits[i]);
        return r;
    }
    bool operator==(const SetOfByte &) const = default;

private:
    std::array<quint8, 32> m_bits {};
};

// Sets of characters are byte sets of their Windows-1252 codes.
using SetOfChar = SetOfByte;

// 255 ids; 0 marks an unused slot.
using TArregloIds = std::array<qint32, 255>;

// ---- TConjCodigos -------------------------------------------------------------------------

void LimpiarConjCodigos(TConjCodigos &conj);
// Codes above 2047 (and negative ones) are ignored.
void IncluirEnConjCodigos(int codigo, TConjCodigos &conj);
// Bounds in either order.
void IncluirRangoConjCodigos(int primero, int ultimo, TConjCodigos &conj);
bool EstaEnConjCodigos(int codigo, const TConjCodigos &conj);
// True when every member of b is a member of a.
bool ContieneConjCodigos(const TConjCodigos &a, const TConjCodigos &b);
// Clears the set, then parses; on a malformed text the set holds the items read before the fault.
bool TextoAConjCodigos(const QString &texto, TConjCodigos &conj);
// "1,5-7" -> "1,5,6,7"; a malformed text gives the members read before the fault.
QString ExpandirListaCodigos(const QString &texto);

// ---- Byte sets ----------------------------------------------------------------------------

// Members 1..255 ascending, joined by ",".
QString ConjuntoATexto(const SetOfByte &conj);
// Each character (codes 1..255) as a one-character SQL literal: 'A','B'.
QString ConjCharATextoSQL(const SetOfChar &conj);
// The non-zero ids in array order, joined by ",".
QString ArregloIdsATexto(std::span<const qint32> ids);
// Runs of members 0..255 compacted: "1-5,7,9-10".
QString ConjuntoATextoRangos(const SetOfByte &conj);
// Replaces conj only when the whole text is well formed (numbers above 255 are a fault).
bool TextoAConjunto(const QString &texto, SetOfByte &conj);
// The ASCII letters of the text.
SetOfChar TextoAConjChar(const QString &texto);
bool ConjuntoEsUnitario(const SetOfByte &conj);
quint8 PrimerElementoConjunto(const SetOfByte &conj);
quint8 PrimerElementoConjuntoDef(const SetOfByte &conj, quint8 defecto);
int CantidadElementosConjunto(const SetOfByte &conj);
