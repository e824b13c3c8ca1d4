/*
 * Copies single fields between a file record and a C++ record. The table walks in the header call
 * Escribir or Leer once per row; the row's kind picks both the byte layout and the pointer type
 * taken from the TRefCampo, so kind and member must agree. A new kind needs a case in both
 * switches.
 */
#include "foundation/registrofijo.h"

namespace registrofijo {

void Escribir(platform::RecordWriter &w, int offset, TTipoCampoFijo tipo, int capacidad,
    const TRefCampo &campo)
{
    const qint64 n = registrocolumnas::Entero(campo);
    switch (tipo) {
    // The integer casts keep only the low bits: 300 in a U8 field is stored as 44.
    case TTipoCampoFijo::U8:
        w.u8(offset, quint8(n));
        break;
    case TTipoCampoFijo::U16:
        w.u16(offset, quint16(n));
        break;
    case TTipoCampoFijo::I32:
        w.i32(offset, qint32(n));
        break;
    case TTipoCampoFijo::I64:
        w.i64(offset, n);
        break;
    case TTipoCampoFijo::Importe:
        w.real(offset, std::get<TImporte *>(campo)->ADoubleAproximado());
        break;
    case TTipoCampoFijo::Fecha:
        w.real(offset, *std::get<TDateTime *>(campo));
        break;
    case TTipoCampoFijo::Caracter:
        w.character(offset, *std::get<QChar *>(campo));
        break;
    case TTipoCampoFijo::Logico:
        w.u8(offset, *std::get<bool *>(campo) ? 1 : 0);
        break;
    case TTipoCampoFijo::Texto:
        w.shortText(offset, capacidad, *std::get<QString *>(campo));
        break;
    }
}

bool Leer(const platform::RecordReader &r, int offset, TTipoCampoFijo tipo, int capacidad,
    const TRefCampo &campo)
{
    switch (tipo) {
    case TTipoCampoFijo::U8:
        registrocolumnas::FijarEntero(campo, r.u8(offset));
        break;
    case TTipoCampoFijo::U16:
        registrocolumnas::FijarEntero(campo, r.u16(offset));
        break;
    case TTipoCampoFijo::I32:
        registrocolumnas::FijarEntero(campo, r.i32(offset));
        break;
    case TTipoCampoFijo::I64:
        registrocolumnas::FijarEntero(campo, r.i64(offset));
        break;
    case TTipoCampoFijo::Importe: {
        const double d = r.real(offset); // NaN and infinities read as 0; the reader remembers them
        TImporte &v = *std::get<TImporte *>(campo);
        try {
            v = TImporte::DesdeDoubleAproximado(d, TModoRedondeo::Truncar);
        } catch (const EImporte &) {
            // The amount is cleared, yet the caller's walk goes on to the remaining fields.
            v = TImporte();
            return false;
        }
        return true;
    }
    case TTipoCampoFijo::Fecha: {
        // Both bounds are exclusive: 9999-12-31 is day 2958465, so 2958465.75 (its 18:00) is kept
        // and 2958466 gives 0.
        const double d = r.real(offset);
        // 0 is no date, and so is a value outside the years 1 to 9999.
        *std::get<TDateTime *>(campo) = (d > -693594.0 && d < 2958466.0) ? d : 0.0;
        break;
    }
    case TTipoCampoFijo::Caracter:
        *std::get<QChar *>(campo) = r.character(offset);
        break;
    case TTipoCampoFijo::Logico:
        *std::get<bool *>(campo) = r.u8(offset) != 0;
        break;
    case TTipoCampoFijo::Texto:
        *std::get<QString *>(campo) = r.shortText(offset, capacidad);
        break;
    }
    // A NaN date or amount ends in true as well; DecodificarRegistroFijo learns of it from
    // sawNonFinite.
    return true;
}

} // namespace registrofijo
