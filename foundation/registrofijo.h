#pragma once
// Fixed-size file records spelled as tables of {offset, kind, member} over the record's own
// members (foundation/registrocolumnas.h), encoded and decoded by one walk of the table
// (platform/fixedrecord.h: little-endian numbers, IEEE doubles, Windows-1252 texts).
//
// Amounts are doubles in the file: written as the nearest double, read back as their text of 15
// significant digits cut to nine decimals (what the program that wrote the file showed). Dates are
// doubles of days from 1899-12-30; one outside the years 1 to 9999 reads as no date.

#include "foundation/registrocolumnas.h"
#include "platform/fixedrecord.h"

#include <QByteArray>
#include <span>

enum class TTipoCampoFijo : quint8 {
    U8,
    U16,
    I32,
    I64,
    Importe, // an amount as a double
    Fecha, // a date as a double
    Caracter, // one Windows-1252 byte, 0 for none
    Logico, // one byte, 0 or 1
    Texto, // a length byte and `capacidad` bytes
};

// How the amounts of a record read: all of them numbers, one not a number (NaN, infinite), or one
// beyond the exact amount's range.
enum class TImportesArchivo : quint8 { Validos, NoEsNumero, FueraDeRango };

template <class R> struct TCampoFijo
{
    int offset;
    TTipoCampoFijo tipo;
    TAccesoCampo<R> campo;
    int capacidad = 0; // texts only
};

namespace registrofijo {
void Escribir(platform::RecordWriter &w, int offset, TTipoCampoFijo tipo, int capacidad,
    const TRefCampo &campo);
// False when an amount is beyond the exact amount's range; it reads as 0. NaN and infinities
// read as 0 too, and the reader remembers them.
bool Leer(const platform::RecordReader &r, int offset, TTipoCampoFijo tipo, int capacidad,
    const TRefCampo &campo);
} // namespace registrofijo

// The record in `tamanio` bytes; every byte no field uses is 0.
template <class R>
QByteArray CodificarRegistroFijo(int tamanio, std::span<const TCampoFijo<R>> campos, const R &r)
{
    platform::RecordWriter w(tamanio);
    R &registro = const_cast<R &>(r); // the accessors only hand out addresses
    for (const TCampoFijo<R> &c : campos)
        registrofijo::Escribir(w, c.offset, c.tipo, c.capacidad, c.campo(registro));
    return w.bytes();
}

// Every field of the table from the bytes (at least `tamanio` of them; fewer give the cleared
// record). Length bytes are clamped to their field's capacity; an amount that is not a number or
// out of range reads as 0 and *importes says which.
template <class R>
R DecodificarRegistroFijo(int tamanio, std::span<const TCampoFijo<R>> campos,
    const QByteArray &bytes, TImportesArchivo *importes = nullptr)
{
    R r {};
    TImportesArchivo estado = TImportesArchivo::Validos;
    if (bytes.size() >= tamanio) {
        const platform::RecordReader lector(bytes);
        for (const TCampoFijo<R> &c : campos)
            if (!registrofijo::Leer(lector, c.offset, c.tipo, c.capacidad, c.campo(r)))
                estado = TImportesArchivo::FueraDeRango;
        if (lector.sawNonFinite())
            estado = TImportesArchivo::NoEsNumero;
    }
    if (importes)
        *importes = estado;
    return r;
}
