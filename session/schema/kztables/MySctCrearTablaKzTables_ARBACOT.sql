-- Tablas del código de operación de traslado (COT) de ARBA: el nomenclador de productos (rubros y
-- capítulos; sólo los códigos de 6 dígitos son finales) y las localidades con su código postal.
-- Se cargan las filas que se conocen; los listados completos de ARBA se cargan con
-- CargarTablaDesdeCsv.
DROP TABLE IF EXISTS COTNomenclador;
CREATE TABLE COTNomenclador (
    CodNomenclador VARCHAR(10) NOT NULL,
    Descripcion VARCHAR(60) NULL DEFAULT NULL,
    PRIMARY KEY (CodNomenclador),
    KEY IX_Descripcion (Descripcion)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO COTNomenclador (CodNomenclador, Descripcion) VALUES
('00', 'RESIDUOS.-'),
('0002', 'RESIDUOS ESPECIALES LEY 11.720.-');

DROP TABLE IF EXISTS COTLocalidades;
CREATE TABLE COTLocalidades (
    CodProvincia TINYINT NOT NULL DEFAULT 0,
    CodPostal VARCHAR(10) NOT NULL DEFAULT '',
    CodLoc INT NOT NULL DEFAULT 0,
    Localidad VARCHAR(60) NULL DEFAULT NULL,
    PRIMARY KEY (CodProvincia, CodPostal, CodLoc),
    KEY IX_Localidad (CodProvincia, Localidad)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;
