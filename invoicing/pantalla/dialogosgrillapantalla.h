#pragma once
// The real screens behind the line grid's ports (DialogosGrilla): the replacement picker, lots
// and series, vehicles, customs dispatches, the article's and the company's forms. Provided at
// start-up by RegistrarServiciosFacturacion.

void RegistrarDialogosGrilla();
