-- Padrón de ingresos brutos de ARBA tal como llega en su archivo de texto (se carga aparte).
DROP TABLE IF EXISTS SisARBAIB;
CREATE TABLE SisARBAIB (
    Publicacion CHAR(8) NULL DEFAULT NULL,
    Desde CHAR(8) NULL DEFAULT NULL,
    Hasta CHAR(8) NULL DEFAULT NULL,
    Cuit CHAR(11) NULL DEFAULT NULL,
    Clase CHAR(1) NULL DEFAULT NULL,
    Alta_Baja CHAR(1) NULL DEFAULT NULL,
    CambioUltPer CHAR(1) NULL DEFAULT NULL,
    Percepcion CHAR(4) NULL DEFAULT NULL,
    Retencion CHAR(4) NULL DEFAULT NULL,
    GrupoPercepcion CHAR(2) NULL DEFAULT NULL,
    GrupoRetencion CHAR(2) NULL DEFAULT NULL,
    KEY IX_Cuit (Cuit)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;
