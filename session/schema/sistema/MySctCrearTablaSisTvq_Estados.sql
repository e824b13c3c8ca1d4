-- Códigos de estado que guarda la columna Estado de casi todas las tablas.
DROP TABLE IF EXISTS Estados;
CREATE TABLE Estados (
  Id_Estado TINYINT NOT NULL,
  Nombre VARCHAR(15),
  Activo BOOL,
  UNIQUE KEY Inx1 (Id_Estado),
  KEY Inx2 (Nombre)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO Estados (Id_Estado, Nombre, Activo) VALUES
  (0, 'Sin Estado', TRUE),
  (1, 'Pago', TRUE),
  (2, 'Impago', TRUE),
  (3, 'Anulado', TRUE),
  (4, 'Liquidado', FALSE),
  (5, 'Pendiente', FALSE),
  (6, 'Realizado', FALSE),
  (7, 'Facturado', TRUE),
  (8, 'No Facturado', TRUE),
  (9, 'Confirmado', FALSE),
  (10, 'Endosado', FALSE),
  (11, 'Producido', FALSE),
  (12, 'Anulado Pend', FALSE),
  (13, 'Anulado Prod', FALSE),
  (14, 'Remitido', TRUE),
  (20, 'Activo', TRUE),
  (21, 'Desactivo', TRUE),
  (22, 'Eliminado', TRUE),
  (30, 'Robado', TRUE),
  (31, 'Emitido', TRUE),
  (32, 'Destruido', TRUE),
  (33, 'Disponible', TRUE),
  (34, 'Confiscado', TRUE),
  (35, 'Asignado', TRUE),
  (36, 'No Asignado', TRUE),
  (37, 'Etiquetado', TRUE),
  (38, 'Sin Etiquetar', TRUE),
  (39, 'No Impreso', TRUE),
  (40, 'Impreso', TRUE),
  (41, 'Reservado', TRUE),
  (42, 'Finalizado', TRUE),
  (43, 'Transferido', TRUE),
  (44, 'Rechazado', TRUE),
  (45, 'Bloqueado', TRUE),
  (46, 'Refinanciado', TRUE),
  (47, 'Supervisado', TRUE),
  (98, 'Temporal', TRUE),
  (99, 'Todos', TRUE);

DROP FUNCTION IF EXISTS GetIdEstado;
DELIMITER $$
CREATE FUNCTION GetIdEstado(NomEstado VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS TINYINT
  READS SQL DATA
BEGIN
  RETURN (SELECT Id_Estado FROM Estados WHERE Nombre = NomEstado);
END$$
DELIMITER ;
