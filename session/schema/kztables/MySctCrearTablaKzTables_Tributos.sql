-- Tipos de tributo (percepciones, retenciones y otros conceptos de los comprobantes).
-- Id_GrupoAFIP: 1 nacional, 2 provincial, 3 municipal, 0 ninguno.
DROP TABLE IF EXISTS TiposTributos;
CREATE TABLE TiposTributos (
    Id_TipoTributo TINYINT NOT NULL,
    Id_TipoTributoAFIP TINYINT NOT NULL DEFAULT 0,
    Id_GrupoAFIP TINYINT NOT NULL DEFAULT 0,
    EsGravado BOOLEAN NOT NULL DEFAULT FALSE,
    Descripcion VARCHAR(50) NULL DEFAULT NULL,
    DescAbrev VARCHAR(20) NULL DEFAULT NULL,
    LeyResolucion VARCHAR(20) NULL DEFAULT NULL,
    Activo BOOLEAN NOT NULL DEFAULT TRUE,
    PRIMARY KEY (Id_TipoTributo)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO TiposTributos
    (Id_TipoTributo, Id_TipoTributoAFIP, Id_GrupoAFIP, EsGravado, Descripcion, DescAbrev,
     LeyResolucion, Activo) VALUES
(1, 0, 1, FALSE, 'Impuestos Internos', 'Perc.Imp.Int.', 'Ley 24.674', TRUE),
(2, 0, 2, TRUE, 'Ingresos Brutos', 'Perc.IIBB', NULL, TRUE),
(3, 0, 1, TRUE, 'IVA', 'Perc.IVA', 'RG-3337/2408', TRUE),
(4, 0, 1, TRUE, 'Ganancias', NULL, 'RG-850', TRUE),
(5, 0, 1, TRUE, 'SUSS', NULL, 'RG-3834', TRUE),
(6, 0, 1, TRUE, 'Convenio Multilateral', 'Conv.Multilat', NULL, FALSE),
(7, 0, 0, FALSE, 'Conceptos NoGravados', 'Cpts.NoGravados', NULL, TRUE),
(127, 0, 0, TRUE, 'Otro Tributo', NULL, NULL, TRUE);
