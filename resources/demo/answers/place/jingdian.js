({
 "status": 0,
 "message": "ok",
 "total": 24,
 "results": [
  {
   "name": "渠湖风景区",
   "uid": "2001",
   "address": "岚渠市湖滨区环湖北路1号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020001",
   "hotline": "0571-87020001",
   "location": {
    "lat": 30.246012,
    "lng": 120.142035
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2001_1.jpg",
     "desc": "烟波渠湖"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2001_2.jpg",
     "desc": "湖畔春色"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2001_3.jpg",
     "desc": "湖上石桥"
    }
   ],
   "audio": "http://127.0.0.1:8790/audio/2001.mp3"
  },
  {
   "name": "望渠塔",
   "uid": "2002",
   "address": "岚渠市湖滨区南山路12号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020012",
   "hotline": "0571-87020012",
   "location": {
    "lat": 30.23352,
    "lng": 120.14781
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2002_1.jpg",
     "desc": "夕照山上望渠塔"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2002_2.jpg",
     "desc": "塔影湖光"
    }
   ],
   "audio": "http://127.0.0.1:8790/audio/2002.mp3"
  },
  {
   "name": "云影桥",
   "uid": "2003",
   "address": "岚渠市湖滨区白沙堤东端",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020003",
   "hotline": "0571-87020003",
   "location": {
    "lat": 30.25893,
    "lng": 120.15032
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2003_1.jpg",
     "desc": "三孔石拱"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2003_2.jpg",
     "desc": "桥畔晨雾"
    }
   ],
   "audio": "http://127.0.0.1:8790/audio/2003.mp3"
  },
  {
   "name": "翠屿洲",
   "uid": "2004",
   "address": "岚渠市湖滨区渠湖湖心",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020004",
   "hotline": "0571-87020004",
   "location": {
    "lat": 30.244105,
    "lng": 120.13978
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2004_1.jpg",
     "desc": "湖中小岛"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2004_2.jpg",
     "desc": "岛上亭台"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2004_3.jpg",
     "desc": "荷塘一角"
    }
   ]
  },
  {
   "name": "岚山国家森林公园",
   "uid": "2005",
   "address": "岚渠市岚山区岚山路188号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020005",
   "hotline": "0571-87020005",
   "location": {
    "lat": 30.24753,
    "lng": 120.10302
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2005_1.jpg",
     "desc": "林间步道"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2005_2.jpg",
     "desc": "岚峰云海"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2005_3.jpg",
     "desc": "山涧溪流"
    }
   ]
  },
  {
   "name": "慈岚寺",
   "uid": "2006",
   "address": "岚渠市岚山区慈岚路6号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020006",
   "hotline": "0571-87020006",
   "location": {
    "lat": 30.25364,
    "lng": 120.11152
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2006_1.jpg",
     "desc": "大雄宝殿"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2006_2.jpg",
     "desc": "寺后石塔"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2006_3.jpg",
     "desc": "古寺山林"
    }
   ],
   "audio": "http://127.0.0.1:8790/audio/2006.mp3"
  },
  {
   "name": "渠江古镇",
   "uid": "2007",
   "address": "岚渠市渠江区古镇路1号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020007",
   "hotline": "0571-87020007",
   "location": {
    "lat": 30.20456,
    "lng": 120.16508
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2007_1.jpg",
     "desc": "枕水人家"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2007_2.jpg",
     "desc": "廊棚老街"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2007_3.jpg",
     "desc": "古镇夜色"
    }
   ],
   "audio": "http://127.0.0.1:8790/audio/2007.mp3"
  },
  {
   "name": "岚坞茶村",
   "uid": "2008",
   "address": "岚渠市云溪区岚坞村",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020008",
   "hotline": "0571-87020008",
   "location": {
    "lat": 30.21681,
    "lng": 120.11024
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2008_1.jpg",
     "desc": "层层茶垄"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2008_2.jpg",
     "desc": "云雾茶山"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2008_3.jpg",
     "desc": "农家茶楼"
    }
   ]
  },
  {
   "name": "岚渠博物馆",
   "uid": "2009",
   "address": "岚渠市东城区文澜路25号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020009",
   "hotline": "0571-87020009",
   "location": {
    "lat": 30.260215,
    "lng": 120.17054
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2009_1.jpg",
     "desc": "博物馆新馆"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2009_2.jpg",
     "desc": "馆前广场"
    }
   ]
  },
  {
   "name": "青石巷历史街区",
   "uid": "2010",
   "address": "岚渠市东城区青石巷",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020010",
   "hotline": "0571-87020010",
   "location": {
    "lat": 30.25203,
    "lng": 120.17351
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2010_1.jpg",
     "desc": "青石板老街"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2010_2.jpg",
     "desc": "街区夜景"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2010_3.jpg",
     "desc": "老宅院落"
    }
   ]
  },
  {
   "name": "月湾湿地公园",
   "uid": "2011",
   "address": "岚渠市新港区月湾路99号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020011",
   "hotline": "0571-87020011",
   "location": {
    "lat": 30.29052,
    "lng": 120.15201
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2011_1.jpg",
     "desc": "芦苇荡"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2011_2.jpg",
     "desc": "白鹭归巢"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2011_3.jpg",
     "desc": "湿地水岸"
    }
   ]
  },
  {
   "name": "凤鸣山",
   "uid": "2012",
   "address": "岚渠市岚山区凤鸣路",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020112",
   "hotline": "0571-87020112",
   "location": {
    "lat": 30.23801,
    "lng": 120.10853
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2012_1.jpg",
     "desc": "凤鸣山色"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2012_2.jpg",
     "desc": "登山石阶"
    }
   ]
  },
  {
   "name": "桃花堤",
   "uid": "2013",
   "address": "岚渠市湖滨区渠湖西侧",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020013",
   "hotline": "0571-87020013",
   "location": {
    "lat": 30.25321,
    "lng": 120.13854
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2013_1.jpg",
     "desc": "桃堤春晓"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2013_2.jpg",
     "desc": "桃柳夹岸"
    }
   ]
  },
  {
   "name": "岚渠植物园",
   "uid": "2014",
   "address": "岚渠市岚山区桃源路1号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020014",
   "hotline": "0571-87020014",
   "location": {
    "lat": 30.26402,
    "lng": 120.12203
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2014_1.jpg",
     "desc": "园中小景"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2014_2.jpg",
     "desc": "梅林春早"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2014_3.jpg",
     "desc": "林荫大道"
    }
   ]
  },
  {
   "name": "听松书院",
   "uid": "2015",
   "address": "岚渠市岚山区松涛路3号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020015",
   "hotline": "0571-87020015",
   "location": {
    "lat": 30.25853,
    "lng": 120.11802
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2015_1.jpg",
     "desc": "讲堂"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2015_2.jpg",
     "desc": "书院庭园"
    }
   ]
  },
  {
   "name": "双溪漂流",
   "uid": "2016",
   "address": "岚渠市云溪区双溪村",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020016",
   "hotline": "0571-87020016",
   "location": {
    "lat": 30.20852,
    "lng": 120.10153
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2016_1.jpg",
     "desc": "溪流竹筏"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2016_2.jpg",
     "desc": "双溪交汇"
    }
   ]
  },
  {
   "name": "落霞亭",
   "uid": "2017",
   "address": "岚渠市岚山区岚山步道中段",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020117",
   "hotline": "0571-87020117",
   "location": {
    "lat": 30.23051,
    "lng": 120.11902
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2017_1.jpg",
     "desc": "山间古亭"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2017_2.jpg",
     "desc": "落霞映湖"
    }
   ]
  },
  {
   "name": "沁芳园",
   "uid": "2018",
   "address": "岚渠市湖滨区北山路36号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020018",
   "hotline": "0571-87020018",
   "location": {
    "lat": 30.26521,
    "lng": 120.14983
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2018_1.jpg",
     "desc": "月洞门"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2018_2.jpg",
     "desc": "水榭曲廊"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2018_3.jpg",
     "desc": "园中小桥"
    }
   ]
  },
  {
   "name": "岚渠乐园",
   "uid": "2019",
   "address": "岚渠市新港区欢乐大道8号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020019",
   "hotline": "0571-87020019",
   "location": {
    "lat": 30.29851,
    "lng": 120.17803
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2019_1.jpg",
     "desc": "摩天轮"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2019_2.jpg",
     "desc": "欢乐大道"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2019_3.jpg",
     "desc": "夜间巡游"
    }
   ]
  },
  {
   "name": "白鹭涧",
   "uid": "2020",
   "address": "岚渠市岚山区白鹭涧路",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020120",
   "hotline": "0571-87020120",
   "location": {
    "lat": 30.22681,
    "lng": 120.10503
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2020_1.jpg",
     "desc": "溪涧白鹭"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2020_2.jpg",
     "desc": "溪畔竹林"
    }
   ]
  },
  {
   "name": "岚渠鼓楼",
   "uid": "2021",
   "address": "岚渠市东城区鼓楼大街1号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020021",
   "hotline": "0571-87020021",
   "location": {
    "lat": 30.24702,
    "lng": 120.16881
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2021_1.jpg",
     "desc": "鼓楼城台"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2021_2.jpg",
     "desc": "鼓楼夜景"
    }
   ]
  },
  {
   "name": "渠江夜市",
   "uid": "2022",
   "address": "岚渠市渠江区沿江路南段",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020122",
   "hotline": "0571-87020122",
   "location": {
    "lat": 30.21503,
    "lng": 120.17802
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2022_1.jpg",
     "desc": "夜市灯火"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2022_2.jpg",
     "desc": "小吃一条街"
    }
   ]
  },
  {
   "name": "锦绣非遗馆",
   "uid": "2023",
   "address": "岚渠市东城区锦绣路128号",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020123",
   "hotline": "0571-87020123",
   "location": {
    "lat": 30.26852,
    "lng": 120.18103
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2023_1.jpg",
     "desc": "老丝厂展馆"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2023_2.jpg",
     "desc": "手作工坊"
    }
   ]
  },
  {
   "name": "渠江码头文化街",
   "uid": "2024",
   "address": "岚渠市渠江区码头路",
   "category": 2,
   "tag": "景点",
   "phone": "0571-87020024",
   "hotline": "0571-87020024",
   "location": {
    "lat": 30.20982,
    "lng": 120.18953
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2024_1.jpg",
     "desc": "老码头"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2024_2.jpg",
     "desc": "仓库街区"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/jd/2024_3.jpg",
     "desc": "渠江夜游"
    }
   ]
  }
 ]
})