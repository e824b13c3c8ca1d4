#pragma once
// Layouts written as readable text, turned into layout records. The default layouts that ship
// with the program are made this way (see the formularios/ folder of the sources).
//
// One item per line; "#" starts a comment; values with blanks go in double quotes:
//   pagina papel=9 ancho=794 alto=1123 orientacion=vertical renglones=30 descripcion=35 sinlimite=0
//   fuente nombre="Arial" tam=9 color=000000        (defaults of the items that follow)
//   figura top=20 left=20 alto=170 ancho=754 pluma=1 relleno=F0F0F0 "Encabezado"
//   texto top=30 left=40 alto=16 tam=12 negrita cursiva subrayado tachado "FACTURA"
//   codbarras top=1040 left=40 alto=45 ancho=400 "CodBarrasAFIP"
//   imagen top=30 left=40 alto=60 ancho=120 "Logo"
// Colours are RRGGBB. `{CLAVE}` is replaced by the value given for CLAVE; a line that starts
// with "si CLAVE" is kept only when CLAVE is "si", one with "no CLAVE" only when it is not.

#include "printing/formulariofrm.h"

#include <QMap>
#include <QString>

using TValoresDescripcion = QMap<QString, QString>;

// False with the line and the reason in `error`.
bool LeerDescripcionFormulario(const QString &texto, const TValoresDescripcion &valores,
    TRFormularioFrm &formulario, QString *error = nullptr);

// Makes the layout folder described in `carpetaDescripciones`: every line "archivo descripcion
// CLAVE=valor ..." of its formularios.txt gives archivo.frm, and its forms.ini is copied.
bool GenerarFormularios(
    const QString &carpetaDescripciones, const QString &carpetaSalida, QString *error = nullptr);
