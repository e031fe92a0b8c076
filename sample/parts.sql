-- A sample parts database for partsview: the table bauteil with one column
-- of every kind the program shows, German part names with umlauts, and
-- NULLs here and there. Built into demo/Kivra.sq3 by the demo_database target.
CREATE TABLE bauteil (
  id            INTEGER PRIMARY KEY,
  bezeichnung   VARCHAR(40) NOT NULL,
  kategorie     VARCHAR(20) NOT NULL,
  hersteller    VARCHAR(30),
  beschreibung  TEXT,
  preis         DECIMAL(10,2),
  toleranz      REAL,
  bestand       INT(4),
  artikelnummer BIGINT,
  rohs          BOOLEAN,
  eingang       DATE,
  geprueft      DATETIME,
  versand_ab    TIME,
  datenblatt    BLOB
);

INSERT INTO bauteil VALUES
 (1, 'Widerstand 10 kΩ 0,25 W', 'Widerstände', 'Yageo', 'Kohleschichtwiderstand, bedrahtet, Rastermaß 10,16 mm', 0.05, 5.0, 2500, 4012345000017, 1, '2013-05-17', '2013-05-17 14:03:09', '08:00:00', x'255044462D312E340A'),
 (2, 'Widerstand 4,7 kΩ 0,6 W', 'Widerstände', 'Vishay', 'Metallschicht, 1 %', 0.08, 1.0, 1800, 4012345000024, 1, '2013-05-17', '2013-05-17 00:00:00', '08:00:00', NULL),
 (3, 'Widerstand 220 Ω SMD 0805', 'Widerstände', 'Yageo', NULL, 0.01, 1.0, 5000, 4012345000031, 1, '2014-01-09', '2014-01-10 09:30:00', '10:30:00', NULL),
 (4, 'Präzisionswiderstand 1 MΩ', 'Widerstände', 'Vishay', 'Temperaturkoeffizient 25 ppm/K', 1.35, 0.1, 40, 4012345000048, 1, '2015-03-02', NULL, NULL, x'255044462D312E350A'),
 (5, 'Elko 100 µF 25 V', 'Kondensatoren', 'Panasonic', 'Elektrolytkondensator, radial, 105 °C', 0.19, 20.0, 640, 4012345100014, 1, '2013-11-21', '2013-11-22 16:45:12', '13:00:00', NULL),
 (6, 'Keramikkondensator 100 nF', 'Kondensatoren', 'Kemet', 'X7R, 50 V, Rastermaß 5,08 mm', 0.06, 10.0, 3000, 4012345100021, 1, '2013-11-21', '2013-11-21 00:00:00', '13:00:00', NULL),
 (7, 'Folienkondensator 2,2 µF', 'Kondensatoren', 'WIMA', 'MKS 4, 63 V', 0.72, 5.0, 150, 4012345100038, NULL, '2016-07-14', '2016-07-15 11:20:05', NULL, NULL),
 (8, 'Tantalkondensator 10 µF', 'Kondensatoren', NULL, 'Achtung: Polung beachten!', 0.41, 10.0, 0, 4012345100045, 0, NULL, NULL, '13:00:00', NULL),
 (9, 'Zylinderschraube M3×10 DIN 912', 'Schrauben', 'Würth', 'Innensechskant, Stahl verzinkt', 0.04, NULL, 10000, 4012345200011, 1, '2012-02-29', '2012-03-01 07:15:00', '06:30:00', NULL),
 (10, 'Senkschraube M4×16 ISO 10642', 'Schrauben', 'Würth', 'Edelstahl A2', 0.11, NULL, 2400, 4012345200028, 1, '2012-02-29', '2012-03-01 07:15:00', '06:30:00', NULL),
 (11, 'Linsenkopfschraube M2,5×6', 'Schrauben', 'Bossard', NULL, 0.07, NULL, 800, 4012345200035, 1, '2017-09-30', NULL, NULL, NULL),
 (12, 'Sechskantmutter M3 DIN 934', 'Muttern', 'Würth', 'Stahl verzinkt, Festigkeitsklasse 8', 0.02, NULL, 12000, 4012345300018, 1, '2012-02-29', '2012-03-01 07:15:00', '06:30:00', NULL),
 (13, 'Überwurfmutter PG9', 'Muttern', 'Lapp', 'Für Kabelverschraubungen, Messing vernickelt', 0.55, NULL, 300, 4012345300025, 1, '2018-04-05', '2018-04-05 00:00:00', '09:15:00', NULL),
 (14, 'Unterlegscheibe M3 DIN 125', 'Scheiben', NULL, NULL, 0.01, NULL, 15000, 4012345400015, 'true', '2012-02-29', NULL, NULL, NULL),
 (15, 'Federring M4 DIN 127', 'Scheiben', 'Bossard', 'Gehärteter Federstahl', 0.02, NULL, 6000, 4012345400022, 'false', '2019-10-10', '2019-10-11 12:00:00', '06:30:00', NULL),
 (16, 'Kühlkörper TO-220, 21 K/W', 'Mechanik', 'Fischer Elektronik', 'Aluminium, schwarz eloxiert; Wärmeleitpaste nicht enthalten', 0.89, NULL, 220, 4012345500012, 1, '2020-06-18', '2020-06-19 15:42:37', '10:30:00', x'255044462D312E360A'),
 (17, 'Lötöse 3,2 mm', 'Mechanik', NULL, NULL, 0.03, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (18, 'Spannungsregler 7805', 'Halbleiter', 'STMicroelectronics', '5 V, 1,5 A, Gehäuse TO-220', 0.32, 4.0, 410, 4012345600019, 1, '2014-12-01', '2014-12-02 08:05:59', '08:00:00', x'255044462D312E370A'),
 (19, 'Z-Diode 5,1 V 0,5 W', 'Halbleiter', 'Diotec', NULL, 0.04, 5.0, 950, 4012345600026, 1, '2014-12-01', '2014-12-01 00:00:00', '08:00:00', NULL),
 (20, 'Leuchtdiode grün 5 mm', 'Halbleiter', 'Kingbright', 'Lichtstärke 20 mcd bei 20 mA', 0.09, NULL, 2000, 4012345600033, 1, '2021-01-15', '2021-01-15 10:10:10', '13:00:00', NULL),
 (21, 'Feinsicherung 1 A träge', 'Sicherungen', 'Littelfuse', '5×20 mm, Glasrohr', 0.15, NULL, 500, 4012345700016, 1, '2022-08-08', '2022-08-09 17:30:00', '10:30:00', NULL),
 (22, 'Stiftleiste 1×40, RM 2,54', 'Steckverbinder', 'Würth', 'Gerade, vergoldet', 0.49, NULL, 350, 4012345800013, 1, '2023-02-27', '2023-02-27 13:13:13', '09:15:00', NULL),
 (23, 'Quarz 16 MHz HC-49/S', 'Quarze', 'IQD', 'Bürdekapazität 18 pF', 0.27, 0.003, 120, 4012345900010, 1, '2023-11-30', NULL, '09:15:00', NULL),
 (24, 'Drosselspule 47 µH', 'Induktivitäten', 'Würth', 'Ferritkern, Nennstrom 1,2 A', 0.63, 3.14159, 75, 4012346000017, 0, '2024-03-12', '2024-03-12 06:00:00', '06:30:00', NULL),
 (25, 'Relais 12 V, 1 Wechsler', 'Schalter', 'Finder', 'Spulenspannung 12 V DC, Kontakt 10 A/250 V~', 2.95, NULL, 60, 4012346100014, 1, '2024-09-09', '2024-09-10 21:47:03', '13:00:00', x'255044462D312E370A'),
 (26, 'Drehschalter 1×12 Stufen', 'Schalter', 'Lorlin', 'Achse 6 mm, Lötanschlüsse', 4.20, NULL, 18, 4012346100021, 1, '2010-01-01', '2010-01-01 00:00:00', NULL, NULL),
 (27, 'Gehäuse ABS 120×80×40', 'Mechanik', 'Hammond', NULL, 6.75, NULL, 32, 4012346200011, NULL, '2011-11-11', NULL, NULL, NULL),
 (28, 'Schrumpfschlauch 3,2/1,6 mm, 1 m', 'Zubehör', NULL, 'Schrumpfrate 2:1', 0.35, NULL, 90, NULL, 1, '2025-05-05', '2025-05-05 05:05:05', '06:30:00', NULL);
